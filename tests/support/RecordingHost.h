// A host double for tests: records every host call (method, signature, arguments) instead of showing ads
// or sending analytics. Installing it replaces the game's host until the object goes away.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace qptest {

struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<eng::HostArg> args;

    // "method(arg, arg)" with texts quoted, for readable expectations.
    std::string describe() const {
        std::string out = method + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) out += ", ";
            if (const auto* text = std::get_if<std::string>(&args[i])) {
                out += "\"" + *text + "\"";
            } else {
                out += std::to_string(std::get<int>(args[i]));
            }
        }
        return out + ")";
    }
};

class RecordingHost : public eng::HostBridge {
public:
    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, const std::vector<eng::HostArg>& args) override {
        mCalls->push_back({className, method, signature, args});
    }
    // Shared so the record outlives the bridge once it is uninstalled.
    std::shared_ptr<std::vector<HostCall>> mCalls = std::make_shared<std::vector<HostCall>>();
};

// Installs a RecordingHost for the lifetime of the object and removes it afterwards.
class ScopedRecordingHost {
public:
    ScopedRecordingHost() {
        auto host = std::make_unique<RecordingHost>();
        mCalls = host->mCalls;
        eng::HostBridge::install(std::move(host));
    }
    ~ScopedRecordingHost() { eng::HostBridge::install(nullptr); }
    ScopedRecordingHost(const ScopedRecordingHost&) = delete;
    ScopedRecordingHost& operator=(const ScopedRecordingHost&) = delete;

    const std::vector<HostCall>& calls() const { return *mCalls; }
    std::vector<std::string> described() const {
        std::vector<std::string> out;
        for (const HostCall& call : *mCalls) out.push_back(call.describe());
        return out;
    }
    void clear() { mCalls->clear(); }

private:
    std::shared_ptr<std::vector<HostCall>> mCalls;
};

}  // namespace qptest
