// Sharing is the host's "shareApp".
#include "app/Share.h"

#include "app/HostBridge.h"

void Share::share() {
    HostBridge::callHost("shareApp", "()V");
}
