/*
 * Checks the visitor-counter script builder against the Other_Value setting. With default
 * settings, or with an empty Counter_Acc_No, it gives an empty string. With an account number it
 * gives one fixed block of script and noscript HTML, the number appearing in both counter image
 * addresses.
 */
#include "generation/counter_script.h"
#include "generation_fixture.h"

#include <QTest>

using namespace zembra;
using namespace zembra::test;

class TestCounterScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noAccountNoScript()
    {
        GenerationFixture fixture;
        QCOMPARE(Counter_Script_HTML(*fixture.context), QString());
        // An empty account value counts as no account, whatever other keys follow it.
        fixture.settings.setValue("Other_Value", "Counter_Acc_No= txtLinkColor=red ");
        QCOMPARE(Counter_Script_HTML(*fixture.context), QString());
    }

    void scriptForAccount()
    {
        GenerationFixture fixture;
        // The quotes around the value are not kept: the number comes out bare, as id=12345.
        fixture.settings.setValue("Other_Value", "Counter_Acc_No=\"12345\" ");
        // The empty entry in the middle becomes a blank line before the noscript part, and the
        // final empty entry leaves the block ending in two CR LFs.
        const QString expected =
            crlfLines({"<!-- Start of SiteTally Code -->",
                       "<SCRIPT TYPE=\"text/javascript\" LANGUAGE=\"javascript\">",
                       "  s=\"na\";c=\"na\";j=\"na\";f=\"\"+escape(document.referrer)",
                       "</SCRIPT>",
                       "<SCRIPT TYPE=\"text/javascript\" LANGUAGE=\"javascript1.2\">",
                       "  s=screen.width;v=navigator.appName",
                       "  if (v != \"Netscape\") ",
                       "    {c=screen.colorDepth}",
                       "  else {c=screen.pixelDepth}",
                       "    j=navigator.javaEnabled()",
                       "</SCRIPT>",
                       "<SCRIPT TYPE=\"text/javascript\" LANGUAGE=\"javascript\">",
                       "  function pr(n) {document.write(n,\"\\n\");}",
                       "  NS2Ch=0;",
                       "  if (navigator.appName == \"Netscape\" &&",
                       "  navigator.appVersion.charAt(0) == \"2\") {NS2Ch=1}",
                       "  if (NS2Ch == 0) {",
                       "    r=\"&size=\"+s+\"&colors=\"+c+\"&referer=\"+f+\"&java=\"+j+\"\"",
                       "    pr(\"<A HREF=\\\"http://www.sitetally.example/\\\" TARGET=\\\"_top\\\"><IMG\"+\" BORDER=0 "
                       "SRC=\\\"http://count.sitetally.example/counter/id=12345\"+r+\"\\\"><\\/A>\")",
                       "}",
                       "</SCRIPT>",
                       "",
                       "<NOSCRIPT>",
                       "  <A HREF=\"http://www.sitetally.example/\" TARGET=\"_top\"><IMG "
                       "SRC=\"http://count.sitetally.example/counter/id=12345\" ALT=\"TC\" BORDER=0></A>",
                       "</NOSCRIPT>",
                       "<!-- End of SiteTally Code -->",
                       ""});
        QCOMPARE(Counter_Script_HTML(*fixture.context), expected);
    }
};

// The test needs no GUI application object.
QTEST_GUILESS_MAIN(TestCounterScript)
#include "test_counter_script.moc"
