// What the activity needs from the app's ad, analytics and sharing integration. The game asks through the
// activity's static methods; the services answer a rewarded video through the VideoReports they are given,
// from any thread (the reports are queued onto the game's GL thread). Which ad networks and analytics
// service stand behind it is the app's business; NoServices is the one without any.
package jp.vornk.quimbelpuzzle;

public interface HostServices {
    enum Video { HINT, GACHA, STAMINA }

    // How a rewarded video ended: rewarded (the user earned it) then closed, or not loaded alone.
    interface VideoReports {
        void rewarded(Video video);
        void closed(Video video);
        void notLoaded(Video video);
    }

    void showInterstitial();
    void showRewardedVideo(Video video, VideoReports reports);
    void share();
    // An analytics event with its parameters as name, value pairs (none, one or two).
    void log(String event, Object... parameters);

    // No ad network and no analytics: every video reports that none could be loaded.
    final class NoServices implements HostServices {
        @Override public void showInterstitial() {}
        @Override public void showRewardedVideo(Video video, VideoReports reports) { reports.notLoaded(video); }
        @Override public void share() {}
        @Override public void log(String event, Object... parameters) {}
    }
}
