// The capsule machine's daily free draw: available again once the local calendar day has moved on from
// the day of the last free draw, which the settings store keeps as year, month and day.
#pragma once

#include <vector>

#include "data/UserDefaultManager.h"

class GachaUtil {
public:
    // True when the current local year, month or day is greater than the stored one, each compared on its
    // own (a clock set back to an earlier month but a later day also counts). True when nothing is stored.
    static bool isCanService();
    // Stores today's local year, month (1..12) and day of month as the day of the last free draw.
    static void recordServiceData();
    // The settings a draw in the area writes together with the drawn character: today's free play used
    // up (also by a draw through the video while it was available), and the area's first draw marked as
    // reported.
    static std::vector<UserDefaultManager::Write> drawWrites(int areaId);
    // The area's first draw has not been reported yet (it is reported once ever).
    static bool isFirstDraw(int areaId);
};
