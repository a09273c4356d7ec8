// Sends one analytics event to the host's "sendLogBase", with no, one or two integer parameters.
#pragma once

#include <string>

class Analyze {
public:
    void analyze(const std::string& eventName);
    void analyze(const std::string& eventName, const std::string& paramName, int paramValue);
    void analyze(const std::string& eventName, const std::string& paramName1, int paramValue1,
                 const std::string& paramName2, int paramValue2);
};
