/*
 * Builds the frameless splash window: light blue, with an enlarged red product title, the logo
 * from the program folder and the version, and two title labels that start at zero width. A 40 ms
 * timer widens those labels step by step toward their designed widths. A single-shot 1.5 s timer
 * closes the window and emits finished, while Ctrl+X closes it at once and emits
 * quickOpenRequested instead. Both paths go through closeWith, which stops the timers before
 * closing.
 */
#include "editor/splash_window.h"

#include "site_data/site_upgrade.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_splash_window.h"

#include <QKeyEvent>
#include <QTimer>

namespace zembra {

namespace {

// Steps are counted in twips and turned into pixels at 15 per pixel; e.g. the product label grows
// by 320 twips a tick, so it is 21 pixels wide after the first tick (320/15) and 42 after the
// second (640/15).
constexpr int TwipsPerPixel = 15;
constexpr int CompanyStepTwips = 130;
constexpr int ProductStepTwips = 320;

// Light blue, the colour value &H00FFC0C0& (blue, green, red).
const QColor SplashColour(0xC0, 0xC0, 0xFF);

QTimer* namedTimer(QObject* parent, const QString& name, int interval)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(interval);
    return timer;
}

} // namespace

SplashWindow::SplashWindow(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_ui(std::make_unique<Ui::frmSplash>())
{
    TraceProc(QString());
    TraceProc(QStringLiteral("..."));
    TraceProc(QStringLiteral("START Program"), QString(QStringLiteral("VERSION=") + QString::number(ProgramVersion())));
    TraceProc(QStringLiteral("frmSplash, Form_Load, Form Module"));
    m_ui->setupUi(this);
    // Closing deletes the window later, through the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SplashColour);
    setPalette(colours);

    QFont productFont = m_ui->lblProductName->font();
    productFont.setPointSizeF(21.75);
    m_ui->lblProductName->setFont(productFont);
    QPalette red = m_ui->lblProductName->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_ui->lblProductName->setPalette(red);
    m_ui->imgLogo->setPixmap(QPixmap(programFolder + QStringLiteral("/zbr_logo.gif")));

    // The designed widths are read before the labels shrink to zero, because they are the end
    // point of the unrolling.
    m_companyFullWidth = m_ui->lblCompanyProduct->width();
    m_productFullWidth = m_ui->lblProductName->width();
    m_ui->lblCompanyProduct->resize(0, m_ui->lblCompanyProduct->height());
    m_ui->lblProductName->resize(0, m_ui->lblProductName->height());
    m_ui->lblProductName->setText(ProgramTitle);
    m_ui->lblVersion->setText(QStringLiteral("Version ") + QString::number(ZEMBRA_VERSION_MAJOR) + QLatin1Char('.') +
                              QString::number(ZEMBRA_VERSION_MINOR));

    m_movingText = namedTimer(this, QStringLiteral("tmrMovingText"), 40);
    connect(m_movingText, &QTimer::timeout, this, &SplashWindow::advanceTitles);
    m_movingText->start();
    m_closeForm = namedTimer(this, QStringLiteral("tmrCloseForm"), 1500);
    m_closeForm->setSingleShot(true);
    connect(m_closeForm, &QTimer::timeout, this, [this] { closeWith(&SplashWindow::finished); });
    m_closeForm->start();
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::advanceTitles()
{
    const auto grow = [](QWidget* label, int& twips, int step, int fullWidth) {
        // A label already at full width is left alone, so its twip count stops rising.
        if (label->width() >= fullWidth)
            return;
        twips += step;
        label->resize(std::min(fullWidth, twips / TwipsPerPixel), label->height());
    };
    grow(m_ui->lblCompanyProduct, m_companyTwips, CompanyStepTwips, m_companyFullWidth);
    grow(m_ui->lblProductName, m_productTwips, ProductStepTwips, m_productFullWidth);
    // The timer stops only once both labels are at full width.
    if (m_ui->lblCompanyProduct->width() >= m_companyFullWidth && m_ui->lblProductName->width() >= m_productFullWidth)
        m_movingText->stop();
}

void SplashWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_X && event->modifiers() == Qt::ControlModifier) {
        closeWith(&SplashWindow::quickOpenRequested);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SplashWindow::closeWith(void (SplashWindow::*signal)())
{
    // Stopping both timers first keeps the other close path from firing before the deferred
    // deletion, so only one of the two signals is sent.
    m_closeForm->stop();
    m_movingText->stop();
    close(); // deleted later, so the signal below is still sent from a live object
    Q_EMIT(this->*signal)();
}

} // namespace zembra
