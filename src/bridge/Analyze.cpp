// The three forms of the host's logging method, one per parameter count.
#include "bridge/Analyze.h"

#include "bridge/HostActivity.h"

void Analyze::analyze(const std::string& eventName) {
    HostActivity::call("sendLogBase", "(Ljava/lang/String;)V", {eventName});
}

void Analyze::analyze(const std::string& eventName, const std::string& paramName, int paramValue) {
    HostActivity::call("sendLogBase", "(Ljava/lang/String;Ljava/lang/String;I)V",
                         {eventName, paramName, paramValue});
}

void Analyze::analyze(const std::string& eventName, const std::string& paramName1, int paramValue1,
                      const std::string& paramName2, int paramValue2) {
    HostActivity::call("sendLogBase", "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;I)V",
                         {eventName, paramName1, paramValue1, paramName2, paramValue2});
}
