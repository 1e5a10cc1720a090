#pragma once
// The value names of the program's options in its settings key (kSettingsKeyPath).
// The settings store reads and writes them; zvdevice set-option writes them from
// outside, as a user editing the device's registry would. The names are the stored
// ones and never change: a device written by an earlier version keeps its options.

namespace zv {

// Numeric options (REG_DWORD).
inline constexpr const char *kInitRunValue = "INITRUN";
inline constexpr const char *kColorThemeValue = "CLRTHEME";
inline constexpr const char *kUseSignatureValue = "USESIG";
inline constexpr const char *kAutoCapsValue = "AUTOCAPS";
inline constexpr const char *kConfirmDeleteValue = "CONDEL";
inline constexpr const char *kEmoticonsValue = "EMOTICONS";
inline constexpr const char *kWordWrapValue = "WORDWRAP";
inline constexpr const char *kSortNewValue = "SORTNEW";
inline constexpr const char *kNoDateValue = "NODATE";
inline constexpr const char *kOneLineValue = "ONELINE";
inline constexpr const char *kFontHeightValue = "FONTHGT";
inline constexpr const char *kBorderValue = "BORDER";
inline constexpr const char *kSelStyleValue = "SELSTYLE";
inline constexpr const char *kSelectionColorValue = "CLRSEL";
inline constexpr const char *kNotifyValue = "NOTIFY";
// The one text option (REG_SZ).
inline constexpr const char *kSignatureValue = "SIGNATURE";
// Written by the program itself, never set as an option: DIRTY after Options changed,
// OPENMSG and OPENBODY the recipient and text a second launch hands over.
inline constexpr const char *kDirtyValue = "DIRTY";
inline constexpr const char *kOpenMessageValue = "OPENMSG";
inline constexpr const char *kOpenBodyValue = "OPENBODY";

/// Every numeric option the user sets (what the Options screen saves).
inline constexpr const char *kNumericOptionValues[] = {
    kInitRunValue,    kColorThemeValue, kUseSignatureValue, kAutoCapsValue, kConfirmDeleteValue,
    kEmoticonsValue,  kWordWrapValue,   kSortNewValue,      kNoDateValue,   kOneLineValue,
    kFontHeightValue, kBorderValue,     kSelStyleValue,     kSelectionColorValue, kNotifyValue};

}  // namespace zv
