/*
 * Claims the endpoint first and asks why only after a failure: a taken name and an unusable
 * endpoint get different texts.
 */
#include "LogProgram.h"

#include "Dialogs.h"
#include "InstanceEndpoint.h"

namespace zent::log1 {

bool claimOneCopy(InstanceEndpoint& endpoint, Dialogs& dialogs) {
    if (endpoint.claim()) return true;
    dialogs.error(QString(), endpoint.isTaken() ? QString::fromLatin1(kOneCopyMessage) : endpoint.errorString());
    return false;
}

}  // namespace zent::log1
