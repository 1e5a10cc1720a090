/*
 * Opens the message store of the given test device through a MAPI environment that points at it,
 * lists every folder with its messages, and collects the subject of each message in folders of the
 * SMS store.
 */
#include "storedtexts.h"

#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapienvironment.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zvtest {

QStringList StoredTexts(const TempDevice &device)
{
    zv::mapi::MapiEnvironment env;
    env.device = device.Device();
    std::unique_ptr<zv::mapi::DeviceStore> store;
    std::vector<zv::mapi::ListedFolder> folders;
    // The short-circuit keeps List from running after a failed Open, so store is only used once it
    // was opened.
    if (zv::mapi::DeviceStore::Open(env, &store) != zv::S_OK || store->List(&folders) != zv::S_OK) {
        ADD_FAILURE() << "the message store cannot be read";
        return {};
    }
    QStringList texts;
    for (const zv::mapi::ListedFolder &folder : folders) {
        if (folder.storeName != QLatin1String("SMS"))
            continue;
        for (const zv::mapi::ListedMessage &m : folder.messages)
            texts << m.message.subject;
    }
    // Sorting drops folder and message order, so tests can compare against a fixed list.
    texts.sort();
    return texts;
}

}  // namespace zvtest
