/*
 * Maps string numbers to user-visible UTF-8 text through a constant table sorted by number and
 * searched by binary search. LoadResourceString answers the text, or a null QString for an unknown
 * number. HasResourceString tells whether a number has an entry at all. Texts that hold %s are
 * templates, and callers fill them in.
 */
#include "resources/stringtable.h"

#include <algorithm>
#include <iterator>

namespace zv {
namespace {

// The text pointers refer to string literals, so every entry lives for the whole program.
struct StringEntry {
    int id;            // the string's number
    const char *text;  // UTF-8 text, exactly as shown to the user
};

// Sorted by number.
constexpr StringEntry kStrings[] = {
    {1, "Zorvane Text"},
    {2, "Select Contact:"},
    {3, "No Text Mesages Found."},
    {4, "Zorvane Text Options"},
    {25, "No Messages for Current Contact."},
    {26, "Blue"},
    {27, "Green"},
    {28, "Gray"},
    {29, "Pink"},
    {30, "No Text Available."},
    {31, "Select Text"},
    {32, "Enter Text"},
    {33, "New Text Option"},
    {36, "Note:  A power down might be required for all settings to take effect."},
    {38, "Use Signature"},
    {39, "Signature:"},
    {40, "Auto Capitalize"},
    {41, "Confirm Delete"},
    {42, "Color Theme"},
    {43, "Enter Signature:"},
    {44, "New Signature"},
    {45, "Are you sure you want to delete the currently selected message?"},
    {46, "Emoticons"},
    {47, "System Shortcut to ZV"},
    {48, "Word Wrap on Entry"},
    {49, "Associated Items"},
    {50, "Select Color"},
    {51, "Red"},
    {52, "Blue"},
    {53, "Green"},
    {54, "Tan"},
    {55, "Gray"},
    {56, "New Message"},
    {57, "Message"},
    {58, "Set Recipient"},
    {59, "Enter Number:"},
    {61, "Message Font Height"},
    {62, "Are you sure you want to delete ALL '%s' messages for contact '%s'?"},
    {63, "No Sent Items found. Make sure you have \"Save copies of sent items\" enabled in the sending options of the main Outlook Text Message program to show your outgoing messages in conversations."},
    {64, "Sort by Newest"},
    {65, "Message No Date"},
    {67, "Select Emoticon"},
    {68, "Message List Format"},
    {69, "Notify on Message Sent"},
    {70, "No Border"},
    {71, "Rectangle"},
    {72, "Circuit"},
    {73, "Borders"},
    {74, "Tan"},
    {76, "Purple"},
    {77, "Black"},
    {78, "Error: A problem occurred when loading your Text Messages. Some messages in your '%s' folder may not be shown. (Error:%s)"},
    {80, "Dark Blue"},
    {81, "Dark Green"},
    {100, "This device is read-only: its messages and settings are shown, but changes cannot be saved."},
    {101, "FindSMSMessage Store Failed"},
    {102, "No Message Typed."},
    {103, "Error: Registry - Unable to Register"},
    {104, "Error: Person not Selected"},
};

// std::lower_bound needs kStrings to stay ascending by id with no repeats. An entry placed out of
// order can make numbers that are in the table look absent.
const StringEntry *Find(int id)
{
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const StringEntry &e, int key) { return e.id < key; });
    // Id 5 lands on entry 25, whose id differs, so it answers null. Id 105 runs past the last
    // entry (104) and also answers null.
    if (it == std::end(kStrings) || it->id != id)
        return nullptr;
    return it;
}

}  // namespace

QString LoadResourceString(int id)
{
    const StringEntry *entry = Find(id);
    // An unknown number gives a null QString rather than an error, so the caller sees empty text.
    return entry ? QString::fromUtf8(entry->text) : QString();
}

// Lets a caller test for an entry without building a QString.
bool HasResourceString(int id) { return Find(id) != nullptr; }

}  // namespace zv
