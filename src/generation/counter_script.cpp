/*
 * Produces the hit-counter service's snippet for the head of index.htm. Its scripts collect the
 * visitor's referrer, screen width, colour depth and Java support, then write a linked counter
 * image whose address carries these values. A noscript block gives the same linked image with no
 * values for browsers without scripts.
 */
#include "generation/counter_script.h"

#include "generation/markers.h"

#include <QStringList>

namespace zembra {

QString Counter_Script_HTML(const BuildContext& context)
{
    const QString account = context.GetOtherValue(QStringLiteral("Counter_Acc_No"), QString());
    // Without an account number nothing is written into the page.
    if (account.isEmpty())
        return QString();
    // The account goes after "/id=", so account 1234 gives a picture address ending in "/id=1234".
    const QString counter = CounterPictureAddress + QStringLiteral("/id=") + account;
    // The first script sets every value to "na" and the second overwrites the screen, colour and
    // Java values. The image is skipped when the NS2Ch check matches; otherwise size, colors,
    // referer and java are appended to the counter address.
    const QStringList lines = {
        QStringLiteral("<!-- Start of ") + CounterServiceName + QStringLiteral(" Code -->"),
        QStringLiteral(R"(<SCRIPT TYPE="text/javascript" LANGUAGE="javascript">)"),
        QStringLiteral(R"(  s="na";c="na";j="na";f=""+escape(document.referrer))"),
        QStringLiteral("</SCRIPT>"),
        QStringLiteral(R"(<SCRIPT TYPE="text/javascript" LANGUAGE="javascript1.2">)"),
        QStringLiteral("  s=screen.width;v=navigator.appName"),
        QStringLiteral(R"(  if (v != "Netscape") )"),
        QStringLiteral("    {c=screen.colorDepth}"),
        QStringLiteral("  else {c=screen.pixelDepth}"),
        QStringLiteral("    j=navigator.javaEnabled()"),
        QStringLiteral("</SCRIPT>"),
        QStringLiteral(R"(<SCRIPT TYPE="text/javascript" LANGUAGE="javascript">)"),
        QStringLiteral(R"(  function pr(n) {document.write(n,"\n");})"),
        QStringLiteral("  NS2Ch=0;"),
        QStringLiteral(R"(  if (navigator.appName == "Netscape" &&)"),
        QStringLiteral(R"(  navigator.appVersion.charAt(0) == "2") {NS2Ch=1})"),
        QStringLiteral("  if (NS2Ch == 0) {"),
        QStringLiteral(R"(    r="&size="+s+"&colors="+c+"&referer="+f+"&java="+j+"")"),
        QStringLiteral(R"(    pr("<A HREF=\")") + CounterHomeAddress +
            QStringLiteral(R"(\" TARGET=\"_top\"><IMG"+" BORDER=0 SRC=\")") + counter +
            QStringLiteral(R"("+r+"\"><\/A>"))"),
        QStringLiteral("}"),
        QStringLiteral("</SCRIPT>"),
        QString(),
        QStringLiteral("<NOSCRIPT>"),
        QStringLiteral(R"(  <A HREF=")") + CounterHomeAddress + QStringLiteral(R"(" TARGET="_top"><IMG SRC=")") +
            counter + QStringLiteral(R"(" ALT="TC" BORDER=0></A>)"),
        QStringLiteral("</NOSCRIPT>"),
        QStringLiteral("<!-- End of ") + CounterServiceName + QStringLiteral(" Code -->"),
    };
    // Each line ends in CR LF, and one more line break closes the script.
    return lines.join(CrLf) + CrLf + CrLf;
}

} // namespace zembra
