#pragma once
// The settings store: every option in one registry key of the current user, read once
// at start-up into a Settings record and written back as a whole. Reads that fail keep
// the defaults silently; writes that fail stop their step silently.
#include "platform/registry/programkeys.h"
#include "settings/settings.h"

#include <QString>

namespace zv {

class Registry;

/// Longest SIGNATURE and OPENMSG text: a 260-character buffer with its terminator.
inline constexpr int kMaxSettingText = 259;
/// Longest OPENBODY text: the message text an sms: link hands to the running copy.
inline constexpr int kMaxOpenBodyText = 4096;

/// The ranges LoadSettings accepts for BORDER (0-2) and FONTHGT (16-28, every height the
/// Options screen offers on any screen); ONELINE is 0-2 (ONELINE_VARIABLE).
inline constexpr uint32_t kMaxBorder = 2;
inline constexpr uint32_t kMinFontHeight = 16;
inline constexpr uint32_t kMaxFontHeight = 28;

class SettingsStore {
public:
    explicit SettingsStore(Registry &registry) : m_registry(registry) {}

    /// Reads the system options and every stored value into `settings`. A missing key,
    /// value, or a value of the wrong type or size keeps the value already in `settings`
    /// (the caller sets FONTHGT's screen default first). A SIGNATURE over 259 characters
    /// does not fit the read buffer and keeps the default; so does one that cannot be
    /// read at all, and SaveSettings then leaves it as stored. Theme colours follow CLRTHEME
    /// (stored or default 6), also when there is no key at all. BORDER, ONELINE and
    /// FONTHGT outside their ranges (above) count as missing and keep the value held.
    /// Writes nothing: what is stored stays as it is until the user applies Options.
    void LoadSettings(Settings &settings);
    /// Writes BORDER, SELSTYLE, CLRSEL, then INITRUN ... FONTHGT; a failed write ends its
    /// step. SIGNATURE is cut to 259 characters (never splitting a surrogate pair). A
    /// stored SIGNATURE that LoadSettings could not read whole is not written over
    /// while `settings` still holds what it had then: only a signature the user set
    /// replaces it. Answers whether every value was written. Only what the user applied
    /// is saved this way (Options "Done", and on exit after it).
    bool SaveSettings(const Settings &settings);
    /// The first run's save: writes INITRUN and every value the key does not hold yet,
    /// in the same steps and order, so later starts find every value; a value already
    /// there (also one out of range, or of another type) is left as the user set it.
    /// Answers whether every write it tried succeeded.
    bool SaveFirstRunSettings(const Settings &settings);
    /// Writes DIRTY = 1; false when it could not.
    bool MarkSettingsDirty();
    /// Writes OPENMSG (creating the key). Refuses (false, nothing written) a text over
    /// 259 characters, which would not fit the reader's buffer.
    bool WriteOpenMessage(const QString &recipientText);
    /// Reads OPENMSG (520-byte buffer); empty when missing, unreadable or too long.
    QString ReadOpenMessage();
    /// Writes OPENBODY, the text a link asks to put in the box of the recipient it opens;
    /// an empty text removes the value. Refuses (false, nothing written) a text over
    /// kMaxOpenBodyText characters.
    bool WriteOpenBody(const QString &body);
    /// Reads OPENBODY; empty when missing, unreadable or too long.
    QString ReadOpenBody();

private:
    Registry &m_registry;
    // A stored SIGNATURE that could not be read (too long, or the read failed): the
    // value the record kept instead, which is never written over it.
    bool m_signatureUnread = false;
    QString m_signatureKept;
};

/// `text` cut to at most `maxChars` UTF-16 units without splitting a surrogate pair.
QString CutText(const QString &text, int maxChars);

}  // namespace zv
