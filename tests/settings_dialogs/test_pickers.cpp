/*
 * Tests ColourPicker and FontPicker, which open a modal Qt colour or font dialog seeded from a
 * settings string held in a QLineEdit, then write the choice back into that string. Before each
 * call to a picker, a test queues an action with onDialog. The action records what the dialog
 * offered, sets a choice, and then accepts or rejects. The checks cover the starting value read
 * from the string, the rewritten string, and that a cancel returns false and leaves the text as it
 * was.
 */
#include "settings_dialogs/pickers.h"

#include <functional>

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace zembra;

namespace {

// Runs the action on the modal dialog the picker opens, once it shows.
template <typename Dialog> void onDialog(const std::function<void(Dialog*)>& action)
{
    // A zero timer first fires when an event loop runs, which is inside the picker's modal dialog,
    // so by then the dialog is the active modal widget. A failed QVERIFY here records the failure
    // and skips the action.
    QTimer::singleShot(0, qApp, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "the picker opened no dialog");
        action(dialog);
    });
}

} // namespace

class TestPickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colourPickerStartsOnTheStoredColourAndStoresTheChoice()
    {
        QLineEdit control;
        control.setText(QStringLiteral("Size=12 Color=00FF00"));
        QColor offered;
        onDialog<QColorDialog>([&offered](QColorDialog* dialog) {
            offered = dialog->currentColor();
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            dialog->accept();
        });
        // The second argument names the key that holds the colour; green 00FF00 is offered, and
        // the choice replaces it as 123456.
        QVERIFY(ColourPicker(&control, QStringLiteral("Color")));
        QCOMPARE(offered, QColor(0, 255, 0));
        // The rewritten string gains Active=False at its front and a trailing blank.
        QCOMPARE(control.text(), QStringLiteral("Active=False Size=12 Color=123456 "));
    }

    void picturePathBecomesAColour()
    {
        QLineEdit control;
        // A picture path holds no colour, so the dialog starts on white.
        control.setText(QStringLiteral("/home/ann/paper.jpg"));
        QColor offered;
        onDialog<QColorDialog>([&offered](QColorDialog* dialog) {
            offered = dialog->currentColor();
            dialog->setCurrentColor(Qt::red);
            dialog->accept();
        });
        // With no key given, the whole text is the colour and is replaced outright.
        QVERIFY(ColourPicker(&control));
        QCOMPARE(offered, QColor(Qt::white));
        QCOMPARE(control.text(), QStringLiteral("FF0000"));
    }

    void cancelChangesNothing()
    {
        QLineEdit control;
        control.setText(QStringLiteral("Face=\"Verdana\" Size=10"));
        onDialog<QFontDialog>([](QFontDialog* dialog) { dialog->reject(); });
        // A rejected font dialog makes the picker return false.
        QVERIFY(!FontPicker(&control));
        onDialog<QColorDialog>([](QColorDialog* dialog) {
            dialog->setCurrentColor(Qt::blue);
            dialog->reject();
        });
        // A colour set and then rejected is not stored.
        QVERIFY(!ColourPicker(&control, QStringLiteral("Color")));
        QCOMPARE(control.text(), QStringLiteral("Face=\"Verdana\" Size=10"));
    }

    void fontPickerStoresFaceInQuotes()
    {
        // A family with a bold style, so that the dialog can hand back what it was given.
        QString family;
        // The last matching family wins; the blank in its name is there to test the quoting.
        for (const QString& candidate : QFontDatabase::families())
            if (candidate.contains(QLatin1Char(' ')) &&
                QFontDatabase::styles(candidate).contains(QStringLiteral("Bold")))
                family = candidate;
        // QSKIP reports the test as skipped rather than failed.
        if (family.isEmpty())
            QSKIP("no font family with a blank in its name and a bold style is installed");
        QLineEdit control;
        control.setText(QStringLiteral("Color=FF0000"));
        QFont offered;
        onDialog<QFontDialog>([&offered, family](QFontDialog* dialog) {
            offered = dialog->currentFont();
            QFont chosen(family);
            chosen.setPointSize(20);
            chosen.setBold(true);
            dialog->setCurrentFont(chosen);
            dialog->accept();
        });
        QVERIFY(FontPicker(&control));
        // The string holds no face or size, so the dialog starts at 12 points, neither bold nor
        // italic.
        QCOMPARE(offered.pointSize(), 12);
        QVERIFY(!offered.bold() && !offered.italic());
        // The face is quoted, and the existing Color value is kept at the end.
        QCOMPARE(control.text(),
                 QStringLiteral("Default=False Face=\"%1\" Size=20 Italic=False Bold=True Color=FF0000").arg(family));
    }
};

QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
