#include "platform/launcher/detachedprocess.h"
#include "platform/launcher/launchaddress.h"
#include "platform/launcher/launcher.h"
#include "platform/launcher/programtable.h"
#include "platform/registry/registry.h"

#include "recordingprogram.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QJsonDocument>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using zv::Launcher;
using zv::ProgramTable;
using zv::Registry;

// Words from messages must reach a browser, mail program or dialler only as an absolute
// URL of an allowed scheme: never as a file name, an option, a local file or a script.
TEST(LaunchAddress, SafeForms)
{
    struct Case {
        const char *word;
        const char *web;   // "" = refused
        const char *mail;
        const char *call;
    };
    const Case cases[] = {
        {"www.example.com", "http://www.example.com", "mailto:www.example.com", "tel:www.example.com"},
        {"http://ex.com/a?b=c&d=e", "http://ex.com/a?b=c&d=e", "mailto:http%3A%2F%2Fex.com%2Fa%3Fb%3Dc%26d%3De",
         "tel:http%3A%2F%2Fex.com%2Fa%3Fb%3Dc%26d%3De"},
        {"HTTPS://Ex.com", "https://ex.com", "mailto:HTTPS%3A%2F%2FEx.com", "tel:HTTPS%3A%2F%2FEx.com"},
        {"www.ex.com:8080/x", "http://www.ex.com:8080/x", "mailto:www.ex.com%3A8080%2Fx", "tel:www.ex.com%3A8080%2Fx"},
        {"javascript:alert(1)", "", "mailto:javascript%3Aalert%281%29", "tel:javascript%3Aalert(1)"},
        {"file:///etc/passwd", "", "mailto:file%3A%2F%2F%2Fetc%2Fpasswd", "tel:file%3A%2F%2F%2Fetc%2Fpasswd"},
        {"-help.com", "", "mailto:-help.com", "tel:-help.com"},
        {"www.a.com;rm -rf ~", "", "mailto:www.a.com%3Brm%20-rf%20~", "tel:www.a.com%3Brm%20-rf%20~"},
        {"tel:555-CALL", "", "mailto:tel%3A555-CALL", "tel:555-CALL"},
        {"a\"b'c@ex.com", "http://a%22b'c@ex.com", "mailto:a%22b%27c%40ex.com", "tel:a%22b%27c%40ex.com"},
        {"x@y.com?attach=/etc/passwd", "http://x@y.com?attach=/etc/passwd", "mailto:x@y.com%3Fattach%3D%2Fetc%2Fpasswd",
         "tel:x%40y.com%3Fattach%3D%2Fetc%2Fpasswd"},
        {"mailto:Me@Ex.com", "", "mailto:Me@Ex.com", "tel:mailto%3AMe%40Ex.com"},
        {"+1 (555) 010*#", "", "mailto:+1%20%28555%29%20010%2A%23", "tel:+1%20(555)%20010*%23"},
        {"a\x01" "b\tc.com", "", "mailto:a%01b%09c.com", "tel:abc.com"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const QString word = QString::fromUtf8(c.word);
        EXPECT_EQ(zv::WebAddressUrl(word), QString::fromUtf8(c.web));
        // The mail form keeps only "@" and "+" readable besides unreserved characters.
        if (word != QLatin1String("a\"b'c@ex.com")) {
            EXPECT_EQ(zv::MailAddressUrl(word), QString::fromUtf8(c.mail));
        }
        EXPECT_EQ(zv::CallAddressUrl(word), QString::fromUtf8(c.call));
        for (const QString &url : {zv::WebAddressUrl(word), zv::MailAddressUrl(word), zv::CallAddressUrl(word)}) {
            EXPECT_FALSE(url.startsWith(QLatin1Char('-')));
            EXPECT_FALSE(url.contains(QLatin1Char(' ')));
        }
    }
    EXPECT_EQ(zv::MailAddressUrl(QStringLiteral("a\"b'c@ex.com")), QStringLiteral("mailto:a%22b%27c@ex.com"));
}

// The dialler gets the number the user saw: characters that are never drawn (a NUL, a
// tab, a zero-width space, a byte order mark) are left out instead of being dialled.
TEST(LaunchAddress, CallsWhatIsShown)
{
    using namespace std::string_view_literals;
    const auto text = [](std::u16string_view units) { return QString::fromUtf16(units.data(), qsizetype(units.size())); };
    const struct {
        QString word;
        const char *call;
    } cases[] = {
        {text(u"555-123\u00004567"sv), "tel:555-1234567"},
        {text(u"\u0000\u0000"sv), ""},
        {text(u"555\u200B0100\uFEFF"sv), "tel:5550100"},
        {text(u"tel:\u0000+1\t555"sv), "tel:+1555"},
        {text(u"\U0001F4DE555"sv), "tel:%F0%9F%93%9E555"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(zv::CallAddressUrl(c.word), QString::fromLatin1(c.call));
    }
}

// The table in the registry decides what runs; an unset entry falls back to a default,
// an empty command restores it, and a damaged value is not replaced by a guess.
TEST(ProgramTable, ReadWriteAndDefaults)
{
    zvtest::TempDevice device;
    Registry registry(device.Device().RegistryPath());
    QStringList command;
    EXPECT_EQ(ProgramTable::Read(registry, QStringLiteral("iexplore.exe"), &command), zv::S_OK);
    EXPECT_TRUE(command.isEmpty());
    EXPECT_EQ(ProgramTable::Write(registry, QStringLiteral("notepad.exe"), {QStringLiteral("x")}), zv::E_INVALIDARG);

    const QStringList browser{QStringLiteral("/opt/b r/browser"), QStringLiteral("--new-tab"), QStringLiteral("%1")};
    ASSERT_EQ(ProgramTable::Write(registry, QStringLiteral("iexplore.exe"), browser), zv::S_OK);
    EXPECT_EQ(ProgramTable::Read(registry, QStringLiteral("iexplore.exe"), &command), zv::S_OK);
    EXPECT_EQ(command, browser);
    for (const zv::ProgramCommand &row : ProgramTable::List(registry)) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(row.isDefault, row.name != QLatin1String("iexplore.exe"));
    }
    ASSERT_EQ(ProgramTable::Write(registry, QStringLiteral("iexplore.exe"), {}), zv::S_OK);
    EXPECT_EQ(ProgramTable::Read(registry, QStringLiteral("iexplore.exe"), &command), zv::S_OK);
    EXPECT_TRUE(command.isEmpty());

    zv::RegKey key;
    ASSERT_EQ(registry.CreateKey(zv::Hive::LocalMachine, QString::fromLatin1(zv::kProgramsKeyPath), &key), zv::S_OK);
    ASSERT_EQ(registry.SetString(key, QStringLiteral("tel"), QStringLiteral("xdg-open %1")), zv::S_OK);
    EXPECT_EQ(ProgramTable::Read(registry, QStringLiteral("tel"), &command), zv::E_INVALIDARG);
    Launcher launcher(registry, [](const QStringList &) { return true; });
    EXPECT_FALSE(launcher.PlaceCall(QStringLiteral("5551234567")));

    // A command starts with its program: a name or an absolute path. The address (or
    // the device folder) in its place would run a message's word as a program, and a
    // relative path whatever the working folder holds; such a value is refused when
    // read and never written.
    const struct {
        const char *json;
        bool valid;
    } values[] = {
        {R"(["%1"])", false},
        {R"(["%1", "--help"])", false},
        {R"(["%device", "%1"])", false},
        {R"(["", "%1"])", false},
        {R"(["bin/open", "%1"])", false},
        {R"(["./open"])", false},
        {R"(["xdg-open", "%1"])", true},
        {R"(["/opt/b r/browser", "%1", "%1"])", true},
        {R"(["x%1", "%1"])", true},
    };
    for (const auto &v : values) {
        SCOPED_TRACE(v.json);
        ASSERT_EQ(registry.SetString(key, QStringLiteral("tel"), QString::fromUtf8(v.json)), zv::S_OK);
        EXPECT_EQ(ProgramTable::Read(registry, QStringLiteral("tel"), &command), v.valid ? zv::S_OK : zv::E_INVALIDARG);
        QStringList started;
        Launcher recording(registry, [&](const QStringList &argv) {
            started = argv;
            return true;
        });
        EXPECT_EQ(recording.PlaceCall(QStringLiteral("http:/www.example.com/--help")), v.valid);
        if (!v.valid) {
            EXPECT_TRUE(started.isEmpty());
            const QStringList parsed = QJsonDocument::fromJson(v.json).toVariant().toStringList();
            EXPECT_EQ(ProgramTable::Write(registry, QStringLiteral("iexplore.exe"), parsed), zv::E_INVALIDARG);
            EXPECT_EQ(ProgramTable::Read(registry, QStringLiteral("iexplore.exe"), &command), zv::S_OK);
            EXPECT_TRUE(command.isEmpty()) << "nothing written";
        } else {
            ASSERT_FALSE(started.isEmpty());
            EXPECT_NE(started.first(), QStringLiteral("tel:http%3A%2Fwww.example.com%2F--help"));
        }
    }
    ASSERT_EQ(registry.DeleteValue(key, QStringLiteral("tel")), zv::S_OK);

    EXPECT_EQ(zv::CommandWithAddress({QStringLiteral("a"), QStringLiteral("%1"), QStringLiteral("%1x")},
                                     QStringLiteral("U")),
              (QStringList{QStringLiteral("a"), QStringLiteral("U"), QStringLiteral("%1x")}));
    EXPECT_EQ(zv::CommandWithAddress({QStringLiteral("a")}, QStringLiteral("U")),
              (QStringList{QStringLiteral("a"), QStringLiteral("U")}));
    EXPECT_EQ(zv::CommandWithAddress({QStringLiteral("a"), QStringLiteral("%1")}, QString()),
              (QStringList{QStringLiteral("a")}));

    // The Messaging program's stand-in runs on the launcher's device, found next to the
    // program or in PATH; a command set by hand may say where the device is too.
    const std::vector<QStringList> messaging = ProgramTable::Defaults(QStringLiteral("tmail.exe"));
    ASSERT_FALSE(messaging.empty());
    EXPECT_EQ(messaging.back(), (QStringList{"zvdevice", "--device", "%device", "messaging-app"}));
    ASSERT_EQ(ProgramTable::Write(registry, QStringLiteral("tmail.exe"), {"/bin/app", "--device", "%device", "%device2"}),
              zv::S_OK);
    Launcher onDevice(registry, {}, device.Device());
    EXPECT_EQ(onDevice.CommandFor(QStringLiteral("tmail.exe"), QString()),
              (QStringList{"/bin/app", "--device", device.Device().Path(), "%device2"}));
}

// What really runs: each hostile word through the launcher reaches a real program as
// exactly one URL argument, the program has no descriptor of ours beyond the standard
// three, and refused words start nothing.
TEST(Launcher, RunsTheExactArgumentList)
{
    zvtest::TempDevice device;
    Registry registry(device.Device().RegistryPath());
    zvtest::RecordingProgram program;
    for (const char *name : {"iexplore.exe", "mailto", "tel", "tmail.exe"})
        ASSERT_EQ(ProgramTable::Write(registry, QString::fromLatin1(name), {program.Path(), QStringLiteral("%1")}),
                  zv::S_OK);
    // A descriptor without close-on-exec, as a library might leave one.
    const int leaked = open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 0);
    Launcher launcher(registry);

    ASSERT_TRUE(launcher.OpenWebAddress(QStringLiteral("www.example.com/a?b=1")));
    const QList<zvtest::RecordingProgram::Run> web = program.Runs(1);
    ASSERT_EQ(web.size(), 1);
    EXPECT_EQ(web.first().arguments, QStringList{QStringLiteral("http://www.example.com/a?b=1")});
    // Only the standard three below 10 (the shell keeps its own from 10 up).
    EXPECT_EQ(web.first().descriptors, QStringLiteral("0 1 2"));

    ASSERT_TRUE(launcher.OpenEmailAddress(QStringLiteral("-x\"y@ex.com")));
    EXPECT_EQ(program.ArgumentLists(1), QList<QStringList>{{QStringLiteral("mailto:-x%22y@ex.com")}});

    ASSERT_TRUE(launcher.PlaceCall(QStringLiteral("555-0100;reboot")));
    EXPECT_EQ(program.ArgumentLists(1), QList<QStringList>{{QStringLiteral("tel:555-0100%3Breboot")}});

    ASSERT_TRUE(launcher.StartMessagingProgram());
    EXPECT_EQ(program.ArgumentLists(1), QList<QStringList>{QStringList()});

    // A 100,000-character word is one argument, not cut and not split.
    const QString longWord = QStringLiteral("www.a.com/") + QString(100000, QLatin1Char('a'));
    ASSERT_TRUE(launcher.OpenWebAddress(longWord));
    const QList<QStringList> longArgs = program.ArgumentLists(1);
    ASSERT_EQ(longArgs.size(), 1);
    ASSERT_EQ(longArgs.first().size(), 1);
    EXPECT_EQ(longArgs.first().first().size(), longWord.size() + 7);

    const std::string hugeLabel = "www." + std::string(100000, 'a') + ".com";  // no such host name
    for (const char *refused : {"javascript:alert(1)", "file:///etc/passwd", "", "www.a.com;rm -rf ~",
                                "-help.com", hugeLabel.c_str()}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(launcher.OpenWebAddress(QString::fromUtf8(refused)));
    }
    close(leaked);
    // Nothing launched is left as our child (no zombies): there is no child to wait for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

// A launch of something that is not installed fails quietly, as the device's shell
// did, and a program path must be absolute and executable.
TEST(Launcher, MissingProgramsFailQuietly)
{
    zvtest::TempDevice device;
    Registry registry(device.Device().RegistryPath());
    ASSERT_EQ(ProgramTable::Write(registry, QStringLiteral("iexplore.exe"),
                                  {QStringLiteral("zv-no-such-browser"), QStringLiteral("%1")}),
              zv::S_OK);
    ASSERT_EQ(ProgramTable::Write(registry, QStringLiteral("tmail.exe"), {QStringLiteral("zv-no-such-messaging")}),
              zv::S_OK);
    Launcher launcher(registry);
    EXPECT_FALSE(launcher.OpenWebAddress(QStringLiteral("www.example.com")));
    EXPECT_FALSE(launcher.StartMessagingProgram());
    EXPECT_FALSE(launcher.StartProgramFile(QStringLiteral("relative/zvmailmon")));
    EXPECT_FALSE(launcher.StartProgramFile(device.Device().RegistryPath()));
    EXPECT_FALSE(zv::DetachedProcess::Start({}));
    EXPECT_FALSE(zv::DetachedProcess::Start({QStringLiteral("/")}));
}

}  // namespace
