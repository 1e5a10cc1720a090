// The vCard folder source following a folder as an editor, a sync tool and a user
// change it, checked against the records of the contacts volume.
#include "syncedvolume.h"
#include "vcardfoldersource.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace zvdev;

namespace {

QByteArray Card(const char *name, const char *uid = nullptr)
{
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    if (uid)
        card += QByteArray("UID:") + uid + "\r\n";
    return card + "FN:" + name + "\r\nTEL;TYPE=CELL:555" + QByteArray::number(qHash(QByteArray(name)) % 10000) +
           "\r\nEND:VCARD\r\n";
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

}  // namespace

// Each step changes the folder and waits (bounded) until the volume holds what it
// should and, where the step must be reported, until the source said so. A step whose
// records stay as they were is proven by its line or by a later step that depends on
// it (a file renamed, then deleted under its new name).
TEST(VcardFolderSource, FollowsTheFolder)
{
    zvtest::SyncedVolume volume;
    QTemporaryDir root;
    const QString folder = root.filePath("book");
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto in = [&folder](const char *name) { return folder + QLatin1Char('/') + QLatin1String(name); };
    Write(in("a.vcf"), Card("Ann", "ann"));
    Write(in("notes.txt"), "not a card");

    VcardFolderSource source(folder, [&volume](const zv::ContactSourceBatch &b) { volume.Apply(b); },
                             [&volume](const QString &line) { volume.Notices() << line; });
    ASSERT_TRUE(source.Start());
    EXPECT_EQ(volume.Names(), QStringList({"Ann", "Hand"})) << "the catch-up is handed at once";
    uint32_t annOid = volume.Oid("Ann");

    const struct {
        const char *what;
        std::function<void()> change;
        QStringList names;   // the volume afterwards
        const char *notice;  // a part of a line the step must bring, or null
    } steps[] = {
        {"a file added", [&] { Write(in("b.vcf"), Card("Bob")); }, {"Ann", "Bob", "Hand"}, nullptr},
        {"a file changed in place", [&] { Write(in("a.vcf"), Card("Anne", "ann")); }, {"Anne", "Bob", "Hand"}, nullptr},
        {"a file without UIDs renamed", [&] { QFile::rename(in("b.vcf"), in("c.vcf")); }, {"Anne", "Bob", "Hand"},
         nullptr},
        {"the renamed file deleted", [&] { QFile::remove(in("c.vcf")); }, {"Anne", "Hand"}, nullptr},
        {"a file with a UID renamed, then a file with two cards",
         [&] {
             QFile::rename(in("a.vcf"), in("renamed.vcf"));
             Write(in("two.vcf"), Card("Cy") + Card("Dee"));
         },
         {"Anne", "Cy", "Dee", "Hand"}, nullptr},
        {"a broken file", [&] { Write(in("bad.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nEND:VCARD\r\n"); },
         {"Anne", "Cy", "Dee", "Hand"}, "bad.vcf:1: card starting on line 1 skipped: card has neither a name nor a number"},
        {"a file rewritten with a broken card keeps what it had",
         [&] { Write(in("two.vcf"), Card("Cy") + "BEGIN:VCARD\r\nVERSION:9.9\r\nFN:Dee\r\nEND:VCARD\r\n"); },
         {"Anne", "Cy", "Dee", "Hand"}, "two.vcf:7: card starting on line 6 skipped: unsupported vCard version 9.9"},
        {"an editor's temporary file renamed over it",
         [&] {
             Write(in(".two.vcf.swp"), Card("Cy") + Card("Eve"));
             Write(in("two.vcf~"), "backup");
             // rename(2) replaces the target at once, as editors rely on (QFile's refuses).
             ASSERT_EQ(std::rename(QFile::encodeName(in(".two.vcf.swp")).constData(),
                                   QFile::encodeName(in("two.vcf")).constData()), 0);
         },
         {"Anne", "Cy", "Eve", "Hand"}, nullptr},
        {"the folder removed", [&] { QDir(folder).removeRecursively(); }, {"Anne", "Cy", "Eve", "Hand"},
         "is not there; its contacts stay"},
        {"the folder made again with other cards",
         [&] {
             QDir().mkdir(folder);
             Write(in("f.vcf"), Card("Fay", "fay"));
         },
         {"Fay", "Hand"}, "is back"},
        {"a card added to the folder made again", [&] { Write(in("g.vcf"), Card("Gil")); }, {"Fay", "Gil", "Hand"},
         nullptr},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        const qsizetype said = volume.Notices().size();
        step.change();
        const auto noticed = [&] {
            if (!step.notice)
                return true;
            for (qsizetype i = said; i < volume.Notices().size(); ++i) {
                if (volume.Notices().at(i).contains(QLatin1String(step.notice)))
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(zvtest::WaitFor([&] { return noticed() && volume.Names() == step.names; }))
            << volume.Names().join(',').toStdString() << " | " << volume.Notices().join('\n').toStdString();
        if (QLatin1String(step.what).startsWith(QLatin1String("a file with a UID renamed"))) {
            EXPECT_EQ(volume.Oid("Anne"), annOid) << "a renamed card keeps its record";
        }
        if (QLatin1String(step.what) == QLatin1String("a file changed in place"))
            annOid = volume.Oid("Anne");
    }
    EXPECT_EQ(volume.Notices().filter("is not there").size(), 1) << "said once";
    EXPECT_TRUE(volume.Notices().filter("swp").isEmpty() && volume.Notices().filter("~").isEmpty())
        << volume.Notices().join('\n').toStdString();
}

// A folder missing at the start keeps the source's contacts, is said once, and is
// read when it appears.
TEST(VcardFolderSource, WaitsForAMissingFolder)
{
    zvtest::SyncedVolume volume;
    volume.Apply({{{"old", {}}}, {}, false});
    QTemporaryDir root;
    const QString folder = root.filePath("later");
    VcardFolderSource source(folder, [&volume](const zv::ContactSourceBatch &b) { volume.Apply(b); },
                             [&volume](const QString &line) { volume.Notices() << line; });
    ASSERT_TRUE(source.Start());
    EXPECT_FALSE(source.Watching());
    EXPECT_EQ(volume.Names().size(), 2) << "the source's contact stays";
    ASSERT_EQ(volume.Notices().size(), 1);
    EXPECT_TRUE(volume.Notices().first().contains("is not there"));
    ASSERT_TRUE(QDir().mkdir(folder));
    Write(folder + "/h.vcf", Card("Hal"));
    EXPECT_TRUE(zvtest::WaitFor([&] { return volume.Names() == QStringList({"Hal", "Hand"}); }))
        << volume.Names().join(',').toStdString();
    EXPECT_TRUE(source.Watching());
}
