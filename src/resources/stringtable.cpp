#include "resources/stringtable.h"

#include <algorithm>
#include <iterator>

namespace zv {
namespace {

struct StringEntry {
    int id;            // the string's number
    const char *text;  // UTF-8 text, exactly as shown to the user
};

// Sorted by number.
constexpr StringEntry kStrings[] = {
    {1, "Zorvane Text"},
};

const StringEntry *Find(int id)
{
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const StringEntry &e, int key) { return e.id < key; });
    if (it == std::end(kStrings) || it->id != id)
        return nullptr;
    return it;
}

}  // namespace

QString LoadResourceString(int id)
{
    const StringEntry *entry = Find(id);
    return entry ? QString::fromUtf8(entry->text) : QString();
}

bool HasResourceString(int id) { return Find(id) != nullptr; }

}  // namespace zv
