// One database connection held over a group of reads (a scene's build, a map's refresh), so that they open
// the file and read its schema once instead of once per statement.
#pragma once

// Holds the calling thread's connection open while it lives. A connection the thread already held is left
// as it was. A transaction cannot begin while it lives (a transaction opens its own connection), so a
// group of reads that writes in between lets it go first.
class HeldConnection {
public:
    HeldConnection();
    ~HeldConnection();
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;

private:
    bool mIsOwner = false;
};
