#include "settings/settingsstore.h"

#include "platform/registry/optionvalues.h"
#include "platform/registry/registry.h"
#include "settings/colorthemes.h"
#include "settings/systemintegration.h"

#include <QList>

namespace zv {
namespace {

constexpr int kTextBufferBytes = (kMaxSettingText + 1) * 2;  // 520 bytes

QString KeyPath() { return QString::fromLatin1(kSettingsKeyPath); }

void ReadDword(Registry &registry, const RegKey &key, const char *name, uint32_t &value)
{
    registry.QueryDword(key, QString::fromLatin1(name), &value);  // failure keeps `value`
}

// A stored value outside lowest..highest is treated as a missing one: `value` keeps
// what it holds (the default), so a damaged or foreign value cannot make the lists or
// the fonts unusable.
void ReadLimitedDword(Registry &registry, const RegKey &key, const char *name, uint32_t lowest, uint32_t highest,
                      uint32_t &value)
{
    uint32_t stored = value;
    ReadDword(registry, key, name, stored);
    if (stored >= lowest && stored <= highest)
        value = stored;
}

// One DWORD to write, by value name.
struct DwordValue {
    const char *name;  // registry value name
    uint32_t value;    // what is written
};

// The two steps of a save, in the order the values are written.
QList<DwordValue> ThemeValues(const Settings &settings)
{
    return {{kBorderValue, settings.theme.border},
            {kSelStyleValue, settings.theme.selStyle},
            {kSelectionColorValue, settings.theme.selectionColor}};
}

QList<DwordValue> OptionValues(const Settings &settings)
{
    return {{kInitRunValue, settings.initRun},
            {kColorThemeValue, settings.colorThemeIndex},
            {kUseSignatureValue, settings.useSignature},
            {kAutoCapsValue, settings.autoCaps},
            {kConfirmDeleteValue, settings.confirmDelete},
            {kEmoticonsValue, settings.emoticons},
            {kWordWrapValue, settings.wordWrap},
            {kSortNewValue, settings.sortNew},
            {kNoDateValue, settings.noDate},
            {kOneLineValue, settings.oneLine},
            {kFontHeightValue, settings.fontHeight},
            {kNotifyValue, settings.notify}};
}

// Whether the key holds a value of that name, whatever its type or size.
bool Holds(Registry &registry, const RegKey &key, const QString &name)
{
    uint32_t type = 0;
    QByteArray data;
    return Succeeded(registry.QueryRaw(key, name, &type, &data));
}

// Writes one step's values in order (SIGNATURE, when given, right after CLRTHEME, as
// the values are listed); a failed write ends the step. With `keepStored`, a value the
// key already holds is left as it is, INITRUN alone excepted: a hand-set or
// out-of-range value the reader did not take stays for the user to see.
bool WriteStep(Registry &registry, const QList<DwordValue> &values, const QString *signature, bool keepStored)
{
    RegKey key;
    if (Failed(registry.CreateKey(Hive::CurrentUser, KeyPath(), &key)))
        return false;
    const auto kept = [&](const QString &name) {
        return keepStored && name != QLatin1String(kInitRunValue) && Holds(registry, key, name);
    };
    for (const DwordValue &v : values) {
        const QString name = QString::fromLatin1(v.name);
        if (!kept(name) && Failed(registry.SetDword(key, name, v.value)))
            return false;
        const QString signatureName = QLatin1String(kSignatureValue);
        if (signature && name == QLatin1String(kColorThemeValue) && !kept(signatureName) &&
            Failed(registry.SetString(key, signatureName, CutText(*signature, kMaxSettingText))))
            return false;
    }
    return true;
}

}  // namespace

QString CutText(const QString &text, int maxChars)
{
    if (text.size() <= maxChars)
        return text;
    qsizetype length = maxChars;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

void SettingsStore::LoadSettings(Settings &settings)
{
    settings.shortcutPointsHere = ShortcutPointsHere(m_registry);
    settings.sentNoticeOn = SentNoticeOn(m_registry);

    RegKey key;
    if (Failed(m_registry.OpenKey(Hive::CurrentUser, KeyPath(), &key))) {
        // Nothing stored yet: the colours follow the theme that CLRTHEME reads as, so
        // the first start looks like every later one.
        ApplyColorTheme(settings.theme, settings.colorThemeIndex);
        return;
    }
    ReadLimitedDword(m_registry, key, kBorderValue, 0, kMaxBorder, settings.theme.border);
    ReadDword(m_registry, key, kSelStyleValue, settings.theme.selStyle);
    ReadDword(m_registry, key, kSelectionColorValue, settings.theme.selectionColor);

    if (Failed(m_registry.OpenKey(Hive::CurrentUser, KeyPath(), &key)))
        return;
    ReadDword(m_registry, key, kInitRunValue, settings.initRun);
    ReadDword(m_registry, key, kColorThemeValue, settings.colorThemeIndex);
    ApplyColorTheme(settings.theme, settings.colorThemeIndex);
    const Result signature = m_registry.QueryString(key, QLatin1String(kSignatureValue), kTextBufferBytes,
                                                    &settings.signature);
    // Only a missing value may be written afresh; one that is there but was not read
    // (too long, another type, a failed read) is the user's, not the default.
    m_signatureUnread = Failed(signature) && signature != ERROR_FILE_NOT_FOUND_RESULT;
    m_signatureKept = settings.signature;
    ReadDword(m_registry, key, kUseSignatureValue, settings.useSignature);
    ReadDword(m_registry, key, kAutoCapsValue, settings.autoCaps);
    ReadDword(m_registry, key, kConfirmDeleteValue, settings.confirmDelete);
    ReadDword(m_registry, key, kEmoticonsValue, settings.emoticons);
    ReadDword(m_registry, key, kWordWrapValue, settings.wordWrap);
    ReadDword(m_registry, key, kSortNewValue, settings.sortNew);
    ReadDword(m_registry, key, kNoDateValue, settings.noDate);
    ReadLimitedDword(m_registry, key, kOneLineValue, 0, ONELINE_VARIABLE, settings.oneLine);
    ReadLimitedDword(m_registry, key, kFontHeightValue, kMinFontHeight, kMaxFontHeight, settings.fontHeight);
    ReadDword(m_registry, key, kNotifyValue, settings.notify);
}

bool SettingsStore::SaveSettings(const Settings &settings)
{
    const bool keepStoredSignature = m_signatureUnread && settings.signature == m_signatureKept;
    const bool themeOk = WriteStep(m_registry, ThemeValues(settings), nullptr, false);
    const bool valuesOk = WriteStep(m_registry, OptionValues(settings),
                                    keepStoredSignature ? nullptr : &settings.signature, false);
    if (valuesOk && !keepStoredSignature)
        m_signatureUnread = false;  // the signature set since has replaced it
    return themeOk && valuesOk;
}

bool SettingsStore::SaveFirstRunSettings(const Settings &settings)
{
    const bool themeOk = WriteStep(m_registry, ThemeValues(settings), nullptr, true);
    const bool valuesOk = WriteStep(m_registry, OptionValues(settings), &settings.signature, true);
    return themeOk && valuesOk;
}

bool SettingsStore::MarkSettingsDirty()
{
    RegKey key;
    if (Failed(m_registry.CreateKey(Hive::CurrentUser, KeyPath(), &key)))
        return false;
    return Succeeded(m_registry.SetDword(key, QLatin1String(kDirtyValue), 1));
}

bool SettingsStore::WriteOpenMessage(const QString &recipientText)
{
    if (recipientText.size() > kMaxSettingText)
        return false;
    RegKey key;
    if (Failed(m_registry.CreateKey(Hive::CurrentUser, KeyPath(), &key)))
        return false;
    return Succeeded(m_registry.SetString(key, QLatin1String(kOpenMessageValue), recipientText));
}

bool SettingsStore::WriteOpenBody(const QString &body)
{
    if (body.size() > kMaxOpenBodyText)
        return false;
    RegKey key;
    if (Failed(m_registry.CreateKey(Hive::CurrentUser, KeyPath(), &key)))
        return false;
    if (body.isEmpty()) {
        const Result r = m_registry.DeleteValue(key, QLatin1String(kOpenBodyValue));
        return Succeeded(r) || r == ERROR_FILE_NOT_FOUND_RESULT;
    }
    return Succeeded(m_registry.SetString(key, QLatin1String(kOpenBodyValue), body));
}

QString SettingsStore::ReadOpenBody()
{
    RegKey key;
    if (Failed(m_registry.OpenKey(Hive::CurrentUser, KeyPath(), &key)))
        return {};
    QString text;
    m_registry.QueryString(key, QLatin1String(kOpenBodyValue), (kMaxOpenBodyText + 1) * 2, &text);
    return text;
}

QString SettingsStore::ReadOpenMessage()
{
    RegKey key;
    if (Failed(m_registry.OpenKey(Hive::CurrentUser, KeyPath(), &key)))
        return {};
    QString text;
    m_registry.QueryString(key, QLatin1String(kOpenMessageValue), kTextBufferBytes, &text);
    return text;
}

}  // namespace zv
