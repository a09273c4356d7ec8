// Asks the host to share the app (the system's share dialog on Android).
#pragma once

class Share {
public:
    void share();
};
