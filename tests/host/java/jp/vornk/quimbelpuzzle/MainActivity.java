// A stand-in for the Android host activity, for the JNI bridge test: its static host methods record how
// they were called, and its native methods are the game's nine rewarded-video reports.
package jp.vornk.quimbelpuzzle;

import java.util.ArrayList;
import java.util.List;

public class MainActivity {
    static {
        System.loadLibrary("quimbelpuzzle");
    }

    private static final List<String> calls = new ArrayList<>();

    private static synchronized void record(String call) {
        calls.add(call);
    }

    // Every call recorded since the last take, one per line.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    // ---- host methods the game calls
    public static void showAdInterstitial() { record("showAdInterstitial()"); }
    public static void showAdRewardedVideoHint() { record("showAdRewardedVideoHint()"); }
    public static void showAdRewardedVideoGacha() { record("showAdRewardedVideoGacha()"); }
    public static void showAdRewardedVideoStamina() { record("showAdRewardedVideoStamina()"); }
    public static void shareApp() { record("shareApp()"); }

    public static void sendLogBase(String event) {
        record("sendLogBase(String: " + event + ")");
    }
    public static void sendLogBase(String event, String name, int value) {
        record("sendLogBase(String, String, int: " + event + ", " + name + ", " + value + ")");
    }
    public static void sendLogBase(String event, String name1, int value1, String name2, int value2) {
        record("sendLogBase(String, String, int, String, int: " + event + ", " + name1 + ", " + value1
               + ", " + name2 + ", " + value2 + ")");
    }

    // ---- for the bridge's own checks
    // The UTF-16 units of a text, so the test sees exactly what arrived.
    public static void echo(String text) {
        StringBuilder units = new StringBuilder("echo(");
        for (int i = 0; i < text.length(); ++i) {
            units.append(i == 0 ? "" : " ").append(Integer.toHexString(text.charAt(i)));
        }
        record(units.append(")").toString());
    }
    public static void fail() { throw new IllegalStateException("host method failed"); }

    // ---- the reports the game exports; Android calls them on the game's rendering thread
    private native void rewardedVideoHint();
    private native void closedVideoHint();
    private native void noLoadVideoHint();
    private native void rewardedVideoGacha();
    private native void closedVideoGacha();
    private native void noLoadVideoGacha();
    private native void rewardedVideoStamina();
    private native void closedVideoStamina();
    private native void noLoadVideoStamina();

    // Calls the native report named `report` (for example "closedVideoGacha") on an activity.
    public static void report(String report) {
        MainActivity activity = new MainActivity();
        switch (report) {
            case "rewardedVideoHint": activity.rewardedVideoHint(); break;
            case "closedVideoHint": activity.closedVideoHint(); break;
            case "noLoadVideoHint": activity.noLoadVideoHint(); break;
            case "rewardedVideoGacha": activity.rewardedVideoGacha(); break;
            case "closedVideoGacha": activity.closedVideoGacha(); break;
            case "noLoadVideoGacha": activity.noLoadVideoGacha(); break;
            case "rewardedVideoStamina": activity.rewardedVideoStamina(); break;
            case "closedVideoStamina": activity.closedVideoStamina(); break;
            case "noLoadVideoStamina": activity.noLoadVideoStamina(); break;
            default: throw new IllegalArgumentException("no report " + report);
        }
    }
}
