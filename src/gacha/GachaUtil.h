// The capsule machine's daily free draw: available again once the local calendar day has moved on from
// the day of the last free draw, which the settings store keeps as year, month and day.
#pragma once

class GachaUtil {
public:
    // True when the current local year, month or day is greater than the stored one, each compared on its
    // own (a clock set back to an earlier month but a later day also counts). True when nothing is stored.
    static bool isCanService();
    // Stores today's local year, month (1..12) and day of month as the day of the last free draw.
    static void recordServiceData();
    // The settings a draw in the area writes once the drawn character is stored: today's free play used
    // up (also by a draw through the video while it was available), and the area's first draw reported
    // once ever.
    static void recordDraw(int areaId);
};
