// The page editor's controls by their object names: tests and saved settings find them by
// these names, the members of control arrays with their index ("txtFields(3)").
#include "editor_fixture.h"

#include <QLayout>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace zembra;
using namespace zembra::test;

// Qt Test runs each private slot as a test: initTestCase before all of them, cleanupTestCase
// after, and the _data slot supplies one row per control to controlIsFoundByItsName.
class TestPageEditorControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One window for every row: the rows only look at it.
    void initTestCase()
    {
        // Built here, not in the constructor, so the fixture exists only while the test run is
        // active.
        m_editor.emplace();
        // Every later slot reads window and child() from this one fixture, so all of them see the
        // same opened editor.
        m_editor->openEditor();
    }
    // Destroys the fixture after the last test, rather than when the test object itself is
    // destroyed.
    void cleanupTestCase() { m_editor.reset(); }

    void windowKeepsItsFormName() { QCOMPARE(m_editor->window->objectName(), QString("frmMainForm")); }

    void controlIsFoundByItsName_data()
    {
        // The column names and types must match the QFETCH lines in controlIsFoundByItsName.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("className");
        // Each pair is an object name and the class it must inherit; "txtFields(3)" is one member
        // of a control array, so adding a control means adding one line here.
        const std::pair<const char*, const char*> controls[] = {
            {"tabEditOptions", "QTabWidget"},
            {"invitation", "QWidget"},
            {"lblInvitation", "QLabel"},
            {"cmdAdd(1)", "QPushButton"},
            {"frmPageContent", "QWidget"},
            {"txtFields(3)", "QLineEdit"},
            {"tabContentIntro", "QTabWidget"},
            {"frmBody", "QWidget"},
            {"formatBar", "zembra::FormatBarWidget"},
            {"btnFormat(2)", "QToolButton"},
            {"btnFormat(3)", "QToolButton"},
            {"btnFormat(4)", "QToolButton"},
            {"btnFormat(5)", "QToolButton"},
            {"btnFormat(6)", "QToolButton"},
            {"btnFormat(8)", "QToolButton"},
            {"btnFormat(10)", "QToolButton"},
            {"btnFormat(11)", "QToolButton"},
            {"btnFormat(12)", "QToolButton"},
            {"btnFormat(13)", "QToolButton"},
            {"btnFormat(14)", "QToolButton"},
            {"btnTable", "QToolButton"},
            {"DHTMLBody", "zembra::RichTextWidget"},
            {"frmTableButtons", "zembra::TableBarWidget"},
            {"btnFormat(15)", "QToolButton"},
            {"btnFormat(16)", "QToolButton"},
            {"btnFormat(17)", "QToolButton"},
            {"btnFormat(18)", "QToolButton"},
            {"chkAutoIntro", "QCheckBox"},
            {"frmIntro", "QGroupBox"},
            {"Shape1", "QFrame"},
            {"imgImage", "QLabel"},
            {"btnSelectPageImage", "QPushButton"},
            {"cmbImageAlign", "QComboBox"},
            {"imgImageLeft", "QLabel"},
            {"imgImageRight", "QLabel"},
            {"imgImageCenter", "QLabel"},
            {"cmbImageSize", "QComboBox"},
            {"txtFields(7)", "QLineEdit"},
            {"btnAdvancedEdit(0)", "QToolButton"},
            {"DHTMLPara", "zembra::RichTextWidget"},
            {"fraFolders", "QWidget"},
            {"cmbFileUnder", "QComboBox"},
            {"fraTopicAndSubject", "QGroupBox"},
            {"txtFields(1)", "QLineEdit"},
            {"btnSelectCat", "QToolButton"},
            {"txtFields(2)", "QLineEdit"},
            {"btnSection", "QToolButton"},
            {"frmPageButtons", "QGroupBox"},
            {"cmdAdd(0)", "QToolButton"},
            {"cmdDelete", "QToolButton"},
            {"btnAdvancedEdit(1)", "QToolButton"},
            {"btnHompage", "QToolButton"},
            {"btnViewSection", "QToolButton"},
            {"cmdGoTo", "QToolButton"},
            {"btnChangeOrder", "QToolButton"},
            {"btnImportImages", "QToolButton"},
            {"btnAddCounter", "QToolButton"},
            {"datPrimaryRS", "QWidget"},
            {"navFirst", "QToolButton"},
            {"navPrevious", "QToolButton"},
            {"navCaption", "QLabel"},
            {"navNext", "QToolButton"},
            {"navLast", "QToolButton"},
            {"chkInclude", "QCheckBox"},
            {"txtFields(6)", "QLineEdit"},
            {"txtArtID", "QLineEdit"},
            {"txtParaContentHTML", "zembra::HiddenFieldWidget"},
            {"txtBodyContentHTML", "zembra::HiddenFieldWidget"},
            {"frmViewSite", "QGroupBox"},
            {"btnUpdateWeb", "QPushButton"},
            {"lblProgress(0)", "QLabel"},
            {"lblStatus(0)", "QLabel"},
            {"prgBuild", "QProgressBar"},
            {"WebBrowser1", "QWebEngineView"},
            {"btnEditCurrentPage", "QPushButton"},
            {"btnViewInBrowesr", "QPushButton"},
            {"lblProgress(1)", "QLabel"},
            {"lblStatus(1)", "QLabel"},
            {"tmrClearProgress", "QTimer"},
        };
        // The name doubles as the row tag, so a failure report names the control that failed.
        for (const auto& [name, className] : controls)
            QTest::newRow(name) << QString(name) << QByteArray(className);
    }

    // Exactly one control has the name, and it is of its class (or a class made from it).
    void controlIsFoundByItsName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, className);
        // findChildren searches recursively by default, so controls inside tabs and frames are
        // found; a size of 0 means the name is missing, 2 or more means a duplicate.
        const QList<QObject*> found = m_editor->window->findChildren<QObject*>(name);
        QCOMPARE(found.size(), 1);
        // inherits accepts subclasses, and namespaced rows such as "zembra::FormatBarWidget" must
        // match the meta-object name in full; on failure the message shows the actual class.
        QVERIFY2(found.first()->inherits(className.constData()), found.first()->metaObject()->className());
    }

    // The .ui names a control-array member cmdAdd_0; each such one must have taken its real name.
    void noControlKeepsItsDesignerName()
    {
        // Matches whole names such as "cmdAdd_0" or "txtFields_3", but not "cmdAdd(0)" or
        // "Shape1_2", since a digit before the underscore breaks the letters-only prefix.
        const QRegularExpression designerName(QStringLiteral("^[A-Za-z]+_[0-9]+$"));
        // Every QObject under the window is checked, not only widgets, and a failure prints the
        // offending name.
        for (const QObject* object : m_editor->window->findChildren<QObject*>())
            QVERIFY2(!designerName.match(object->objectName()).hasMatch(), qPrintable(object->objectName()));
    }

    // The format bar is made in code and takes its placeholder's place above the body editor.
    void formatBarStandsAboveTheBodyEditor()
    {
        auto* body = m_editor->child<QWidget>("frmBody");
        QLayout* layout = body->layout();
        // indexOf returns -1 for a widget that is not a direct item of this layout, so a format
        // bar nested in a sub-layout fails here.
        QCOMPARE(layout->indexOf(m_editor->child<QWidget>("formatBar")), 0);
        QCOMPARE(layout->indexOf(m_editor->child<QWidget>("DHTMLBody")), 1);
        // The third item is not identified; only the total is fixed, so adding anything else to
        // frmBody's layout breaks this check.
        QCOMPARE(layout->count(), 3);
        // The placeholder must be gone from the window's tree, not merely hidden.
        QVERIFY(!m_editor->window->findChild<QWidget*>(QStringLiteral("formatBarPlaceholder")));
    }

private:
    // Held in an optional so its lifetime runs from initTestCase to cleanupTestCase.
    std::optional<EditorFixture> m_editor;
};

// Creates the application object and runs the slots; the .moc include supplies the meta-object
// code for a Q_OBJECT class defined in a .cpp.
QTEST_MAIN(TestPageEditorControls)
#include "test_page_editor_controls.moc"
