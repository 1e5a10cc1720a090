// The backup reader on its own: how character references in phones' files are read.
#include "smsbackupreader.h"
#include "surrogatereferencefilter.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace zvdev;

namespace {

// What the reader makes of `xml` through the filter: the `v` attribute of <a>, then
// the text of <a> (and of CDATA and comments in it), and how many were replaced.
struct Filtered {
    QString attribute;
    QString text;
    int replaced = 0;
    qsizetype size = 0;  // bytes the filter handed out
};

Filtered ReadThroughFilter(const QByteArray &xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    SurrogateReferenceFilter filter(buffer);
    filter.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QByteArray bytes = filter.readAll();
    Filtered result;
    result.size = bytes.size();
    result.replaced = filter.ReplacedCount();
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("a"))
            result.attribute = reader.attributes().value(QLatin1String("v")).toString();
        else if (reader.isCharacters() || reader.isComment())
            result.text += reader.text();
    }
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    return result;
}

const QString kGrin = QStringLiteral("\U0001F600");
const QString kReplacement = QString(QChar(0xFFFD));

}  // namespace

// Phones write every emoji as two surrogate references; a pair must become its one
// character, a lone half U+FFFD (counted), and nothing else may change: not other
// references, not CDATA or comments, and not the length (line and column numbers).
TEST(SurrogateReferences, PairsDecodedLoneHalvesReplaced)
{
    const struct {
        const char *name;
        QByteArray xml;
        QString attribute;
        QString text;
        int replaced;
    } cases[] = {
        {"decimal pair", "<a v=\"&#55357;&#56832;\">&#55357;&#56832;</a>", kGrin, kGrin, 0},
        {"hex pair", "<a v='&#xD83D;&#xde00;'>&#xd83d;&#xDE00;</a>", kGrin, kGrin, 0},
        {"leading zeros", "<a v=\"&#x000D83D;&#0056832;\">x</a>", kGrin, "x", 0},
        {"highest plane", "<a v=\"&#56319;&#57343;\">x</a>", QString::fromUcs4(U"\U0010FFFF"), "x", 0},
        {"lone high", "<a v=\"a&#55357;b\">&#xD83D;</a>", "a" + kReplacement + "b", kReplacement, 2},
        {"lone low", "<a v=\"&#56832;\">x</a>", kReplacement, "x", 1},
        {"low before high", "<a v=\"&#56832;&#55357;\">x</a>", kReplacement + kReplacement, "x", 2},
        {"high before a letter", "<a v=\"&#55357;&#65;\">x</a>", kReplacement + "A", "x", 1},
        {"halves on two lines", "<a v=\"x\">&#55357;\n&#56832;</a>", "x", kReplacement + "\n" + kReplacement, 2},
        {"other references", "<a v=\"&#233;&amp;#55357;\">&lt;&#65;</a>", QStringLiteral("\u00E9&#55357;"), "<A", 0},
        {"CDATA untouched", "<a v=\"x\"><![CDATA[&#55357;&#56832;]]></a>", "x", "&#55357;&#56832;", 0},
        {"comment untouched", "<a v=\"x\"><!-- &#55357; --></a>", "x", " &#55357; ", 0},
        {"quote and > in a value", "<a w='\">' v=\"&#55357;&#56832;\">x</a>", kGrin, "x", 0},
        {"after a declaration", "<?xml version='1.0'?>\n<!DOCTYPE a [<!ENTITY e \"1>2\">]>\n<a v=\"&#55357;&#56832;\">x</a>",
         kGrin, "x", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Filtered f = ReadThroughFilter(c.xml);
        EXPECT_EQ(f.attribute, c.attribute);
        EXPECT_EQ(f.text, c.text);
        EXPECT_EQ(f.replaced, c.replaced);
        EXPECT_EQ(f.size, c.xml.size());
    }
}

// A malformed file with emoji before the fault is still refused, and the line named is
// the line of the fault in the file as written.
TEST(SurrogateReferences, ErrorsKeepTheirLine)
{
    const QByteArray xml = "<?xml version='1.0' encoding='UTF-8'?>\n<smses count=\"2\">\n"
                           "<sms address=\"+1\" date=\"1\" type=\"1\" body=\"&#55357;&#56832;&#55357;\" read=\"1\"/>\n"
                           "<sms address=\"+1\" date=\"1\" type=\"9\" body=\"&#xD83D;&#xDE00;\"/>\n</smses>\n";
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    SmsBackup backup;
    QString error;
    EXPECT_FALSE(SmsBackupReader(QStringLiteral("+1")).Read(buffer, &backup, &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("line 4: type '9'"))) << qPrintable(error);
}
