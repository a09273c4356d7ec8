// The Android library in a real JVM: System.loadLibrary("quimbelpuzzle") loads the built .so (the real
// activity's static initialiser does it), the real activity and renderer run the game on the packaged
// assets and a fresh data folder with a headless surface of 750 x 1334 pixels, and this program plays like
// a person from the title through the tutorial stage, with its touches going through the activity's touch
// listener and the GL-thread queue into the native methods. What the game reported back through the
// activity's static methods is checked: the analytics of the cleared tutorial and the entered map, and a
// rewarded hint video answered through the native reports. Its sound goes through GameAudio to the
// stand-in players: the title music loops, holds while the app is paused and goes on when it resumes, the
// puzzle's music replaces it, and a button plays its effect. Bad folders at init, and a sound file missing
// or broken, come back as errors naming them while the process goes on, and Back at the title makes the
// activity finish.
//
// Usage: java -Djava.library.path=DIR_OF_SO -cp CLASSES jp.vornk.quimbelpuzzle.JvmGameTest ASSETS WORKDIR
package jp.vornk.quimbelpuzzle;

import android.content.Context;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.opengl.GLSurfaceView;
import android.view.KeyEvent;
import android.view.MotionEvent;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.function.BooleanSupplier;

public final class JvmGameTest {
    private static final int WIDTH = 750, HEIGHT = 1334;  // one pixel per design unit
    private static final double FRAME = 1.0 / 60;

    // Records what the game asked for, and the music's volume while a video shows; answers each rewarded
    // video as a user who watched it to the end.
    static final class RecordingServices implements HostServices {
        final List<String> calls = Collections.synchronizedList(new ArrayList<>());
        volatile float musicVolumeDuringVideo = -1;

        @Override public void showInterstitial() { calls.add("interstitial"); }
        @Override public void showRewardedVideo(Video video, VideoReports reports) {
            calls.add("video " + video);
            musicVolumeDuringVideo = theMusic().volume();
            reports.rewarded(video);
            reports.closed(video);
        }
        @Override public void share() { calls.add("share"); }
        @Override public void log(String event, Object... parameters) {
            StringBuilder line = new StringBuilder("log " + event);
            for (Object p : parameters) line.append(' ').append(p);
            calls.add(line.toString());
        }
    }

    static final class Failure extends RuntimeException {
        private static final long serialVersionUID = 1L;
        Failure(String message) { super(message); }
    }

    private static int checks;

    static void check(boolean condition, String what) {
        if (!condition) throw new Failure(what);
        ++checks;
    }

    // ---- the game as the test drives it
    private final MainActivity mActivity = new MainActivity();
    private final GLSurfaceView mView = new GLSurfaceView(mActivity);
    private final GameAudio mAudio = new GameAudio(mView::queueEvent);
    private final GameRenderer mRenderer;
    private final File mSettings;
    private long mFrames;

    JvmGameTest(String assets, File data) {
        mRenderer = new GameRenderer(assets, data.getPath(), false, mAudio, mActivity);
        mSettings = new File(data, "UserDefault.txt");
        mActivity.attach(mView, mRenderer);
        mRenderer.onSurfaceCreated(null, null);
        mRenderer.onSurfaceChanged(null, WIDTH, HEIGHT);
        check(mRenderer.isRunning(), "the game started on " + assets);
    }

    // Frames of exactly 1/60 s, each after the events queued for the GL thread, as GLSurfaceView runs them.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            mView.runQueuedEvents();
            mRenderer.drawFrame(FRAME);
            ++mFrames;
            if (mActivity.isFinishing()) throw new Failure("the game stopped at frame " + mFrames);
        }
    }

    // Steps until the condition holds, at most `seconds` of real time; the data versions are applied on a
    // worker thread, so the frames are paced a little while waiting.
    void stepUntil(BooleanSupplier condition, double seconds, String what) throws InterruptedException {
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > end) throw new Failure(what + " within " + seconds + " s");
            step(1);
            Thread.sleep(1);
        }
    }

    // A finger through the activity's touch listener, at design units (y up) turned into pixels (y down).
    void touch(int action, float x, float y) {
        mView.dispatchTouch(new MotionEvent(action, 0, new int[] {0}, new float[] {x}, new float[] {HEIGHT - y}));
    }

    void tap(float x, float y, int framesAfter) {
        touch(MotionEvent.ACTION_DOWN, x, y);
        step(2);
        touch(MotionEvent.ACTION_UP, x, y);
        step(framesAfter);
    }

    void flick(float x, float y, float dx, float dy) {
        touch(MotionEvent.ACTION_DOWN, x, y);
        for (int i = 1; i <= 4; ++i) {
            step(1);
            touch(MotionEvent.ACTION_MOVE, x + dx * i / 4, y + dy * i / 4);
        }
        touch(MotionEvent.ACTION_UP, x + dx, y + dy);
        step(1);
    }

    void key(int keyCode, int framesAfter) {
        KeyEvent event = new KeyEvent();
        mActivity.onKeyDown(keyCode, event);
        mActivity.onKeyUp(keyCode, event);
        step(framesAfter);
    }

    // Whether a line of the game's settings store ("KEY<tab>VALUE") starts with `prefix`.
    boolean storedLine(String prefix) {
        try {
            if (!mSettings.isFile()) return false;
            for (String line : Files.readAllLines(mSettings.toPath(), StandardCharsets.UTF_8))
                if (line.startsWith(prefix)) return true;
            return false;
        } catch (IOException e) {
            return false;  // being rewritten: asked again next frame
        }
    }

    boolean stored(String key, String value) { return storedLine(key + "\t" + value); }

    // ---- the checks
    static void badFoldersComeBackAsErrors(File work) throws IOException {
        File aFile = new File(work, "plain-file");
        Files.write(aFile.toPath(), new byte[] {1});
        String[][] cases = {
            {new File(work, "no-such-assets").getPath(), new File(work, "data-a").getPath(), "no-such-assets"},
            {work.getPath(), new File(work, "data-b").getPath(), "init/version.txt"},
            {null, new File(work, "data-c").getPath(), "must both be given"},
        };
        for (String[] c : cases) {
            final String[] failure = {null};
            GameRenderer renderer = new GameRenderer(c[0], c[1], false, null, new GameRenderer.Listener() {
                @Override public void onGameFailed(String message) { failure[0] = message; }
                @Override public void onQuitRequested() {}
            });
            renderer.onSurfaceChanged(null, WIDTH, HEIGHT);
            check(!renderer.isRunning(), "no game on " + c[0]);
            check(failure[0] != null && failure[0].contains(c[2]), "the error names " + c[2] + ": " + failure[0]);
        }
    }

    // The newest data version the package brings (the last line of init/version.txt, "1.0.3;").
    static String newestVersion(String assets) throws IOException {
        List<String> lines = Files.readAllLines(new File(assets, "init/version.txt").toPath(), StandardCharsets.UTF_8);
        lines.removeIf(line -> line.isBlank());
        return lines.get(lines.size() - 1).replace(";", "").trim();
    }

    // The one music player not released; fails when there is none or more than one.
    static MediaPlayer theMusic() {
        List<MediaPlayer> players = MediaPlayer.unreleased();
        List<String> sources = new ArrayList<>();
        for (MediaPlayer p : players) sources.add(p.dataSource());
        check(players.size() == 1, "one music player: " + sources);
        return players.get(0);
    }

    // Which scene the game shows, as its sound tells it: the music now and how often each effect played.
    static String soundsSoFar() {
        List<String> music = new ArrayList<>();
        for (MediaPlayer p : MediaPlayer.unreleased()) music.add(new File(p.dataSource()).getName());
        Map<String, Integer> effects = new TreeMap<>();
        for (SoundPool.Stream e : SoundPool.streams()) effects.merge(new File(e.path).getName(), 1, Integer::sum);
        return "music " + music + ", effects played " + effects;
    }

    static boolean playing(String track) {
        for (MediaPlayer p : MediaPlayer.unreleased())
            if (p.isPlaying() && p.dataSource().endsWith(track)) return true;
        return false;
    }

    void titleMusicHoldsWhileTheAppIsPaused() throws InterruptedException {
        stepUntil(() -> playing("/audio/bgm/bgm_title.mp3"), 20, "the title music playing");
        MediaPlayer title = theMusic();
        check(title.isLooping() && title.volume() == 0.5f, "the title music loops at the stored volume: " + title.volume());
        mActivity.onPause();
        step(5);
        check(!title.isPlaying(), "the music holds while the app is paused");
        mActivity.onResume();
        step(1);
        check(title.isPlaying() && theMusic() == title, "the same track goes on when the app resumes");
    }

    void playTheTutorialStage(RecordingServices services, String version) throws InterruptedException {
        titleMusicHoldsWhileTheAppIsPaused();
        step(30);
        tap(375, 667, 1);  // the title
        // The worker applies the versions, then the first settings (the area shown, the hearts' clock).
        stepUntil(() -> stored("IsInitVersion_" + version, "true") && storedLine("1\t"), 60,
                  "data version " + version + " applied");
        // The fade to the tutorial area, which may wait on the worker for longer than the rounds below take
        // (frames here are much faster than real time); the area stops the title's music once its fade has
        // finished. There the sushi walks in (its pace is random) and invites to the stage: its button, the
        // stage square, the six guide pages, the guide's and the square tutorial's close buttons, again
        // until the game has stored that the square tutorial was shown. Out of turn these places take no
        // tap.
        stepUntil(() -> !playing("/audio/bgm/bgm_title.mp3"), 60, "the tutorial area shown (the title's music stopped)");
        step(300);
        for (int round = 0; !storedLine("100_"); ++round) {
            if (round == 20) throw new Failure("the tutorial stage's guide read within 20 rounds; " + soundsSoFar());
            tap(495, 383.5f, 40);  // the invitation's button
            tap(375, 400, 190);  // the stage square: the puzzle opens with its guide
            for (int page = 0; page < 6; ++page) tap(610, 513.5f, 43);
            tap(495, 383.5f, 62);
            tap(495, 383.5f, 60);
        }
        check(theMusic().dataSource().endsWith("/audio/bgm/bgm_puzzle.mp3") && theMusic().isPlaying(),
              "the puzzle's music replaced the title's: " + theMusic().dataSource());
        check(SoundPool.streams().stream().anyMatch(e -> e.path.endsWith("/audio/se/btn.mp3") && e.volume == 0.5f),
              "the buttons played their effect at the stored volume");

        services.calls.clear();
        tap(560, 1263, 62);  // the hint button: a confirmation
        tap(495, 403.5f, 62);  // yes: the game asks for the video, which is watched
        check(services.calls.contains("video HINT"), "the game asked the activity for the hint video: " + services.calls);
        tap(495, 383.5f, 62);  // the thanks, after the native reports reached the game
        check(services.musicVolumeDuringVideo == 0f && theMusic().volume() == 0.5f,
              "the music is muted while the video shows and comes back after it: "
                  + services.musicVolumeDuringVideo + ", then " + theMusic().volume());
        key(KeyEvent.KEYCODE_BACK, 40);  // Back closes the hint's pages
        tap(560, 1263, 62);  // the hint is open now: its pages show without another video
        check(services.calls.stream().filter(c -> c.equals("video HINT")).count() == 1,
              "the rewarded hint stayed granted: " + services.calls);
        key(KeyEvent.KEYCODE_BACK, 40);

        flick(375, 525, 120, 0);  // right
        step(22);
        flick(375, 525, 0, 120);  // up: onto the plate
        stepUntil(() -> stored("2", "2"), 20, "a perfect clear of the tutorial stage (two stars stored)");
        step(200);
        tap(375, 300, 1);  // back from the clear screen to the tutorial area; the sushi walks out to the map
        stepUntil(() -> stored("3", "true"), 30, "the tutorial area done");
        step(120);
        for (String event : new String[] {"log AreaAllClear areaId 99999", "log AreaAllPerfect areaId 99999",
                                          "log AreaEnter areaId 1"})
            check(services.calls.contains(event), "the game reported " + event + ": " + services.calls);
    }

    // GameAudio's effects as the native backend drives them, without a game: one stops alone, pausing holds
    // them all and one started meanwhile starts held, resuming lets them go on, volumes apply at once.
    static void effectsStopPauseAndResume(String assets) throws InterruptedException {
        ConcurrentLinkedQueue<Runnable> glThread = new ConcurrentLinkedQueue<>();
        GameAudio audio = new GameAudio(glThread::add);
        int before = SoundPool.streams().size();
        check(audio.play(1, assets + "/audio/se/btn.mp3", false, 0.5f) == null, "an effect plays");
        check(audio.play(2, assets + "/audio/se/slip.mp3", false, 1f) == null, "a second effect plays");
        check(audio.play(9, assets + "/audio/se/none.mp3", false, 1f) != null, "a missing file is refused");
        long end = System.nanoTime() + 10_000_000_000L;
        while (SoundPool.streams().size() < before + 2) {  // both start once their files have loaded
            if (System.nanoTime() > end) throw new Failure("the effects started within 10 s");
            for (Runnable task; (task = glThread.poll()) != null;) task.run();
            Thread.sleep(1);
        }
        List<SoundPool.Stream> streams = SoundPool.streams().subList(before, before + 2);
        SoundPool.Stream button = streams.get(0).path.endsWith("btn.mp3") ? streams.get(0) : streams.get(1);
        SoundPool.Stream slip = button == streams.get(0) ? streams.get(1) : streams.get(0);
        check(button.volume == 0.5f && slip.volume == 1f, "each effect at its own volume");
        audio.stop(1);
        check(button.stopped && !slip.stopped, "stopping one effect leaves the other");
        audio.pauseAll();
        check(audio.play(3, assets + "/audio/se/btn.mp3", false, 1f) == null, "an effect plays while paused");
        SoundPool.Stream held = SoundPool.streams().get(SoundPool.streams().size() - 1);
        check(slip.paused && held.paused, "pausing holds the effects, and one started meanwhile starts held");
        audio.resumeAll();
        audio.setVolume(2, 0.25f);
        check(!slip.paused && !held.paused && slip.volume == 0.25f, "resuming lets them go on; a volume applies at once");
        audio.release();
        check(slip.stopped && held.stopped, "releasing stops every effect");
    }

    // A copy of the package folder made of links, with the sound file `broken` missing (null bytes) or
    // replaced by the bytes given.
    static File packageWith(String assets, File to, String broken, byte[] bytes) throws IOException {
        Path from = new File(assets).getAbsoluteFile().toPath();
        try (var files = Files.walk(from)) {
            for (Path file : (Iterable<Path>) files::iterator) {
                if (Files.isDirectory(file)) continue;
                Path copy = to.toPath().resolve(from.relativize(file).toString());
                Files.createDirectories(copy.getParent());
                if (!from.relativize(file).toString().equals(broken)) Files.createSymbolicLink(copy, file);
                else if (bytes != null) Files.write(copy, bytes);
            }
        }
        return to;
    }

    // The game on a package whose sound file is missing or does not decode stops with an error naming it.
    static void brokenSoundsComeBackAsErrors(String assets, File work) throws IOException, InterruptedException {
        Object[][] cases = {
            {"audio/se/btn.mp3", null},                         // missing
            {"audio/se/jump.mp3", new byte[100]},               // an effect that does not decode
            {"audio/bgm/bgm_title.mp3", new byte[300 * 1024]},  // music that does not decode
        };
        for (int i = 0; i < cases.length; ++i) {
            String broken = (String) cases[i][0];
            File folder = packageWith(assets, new File(work, "broken-sound-" + i), broken, (byte[]) cases[i][1]);
            final String[] failure = {null};
            GLSurfaceView view = new GLSurfaceView(new Context());
            GameAudio audio = new GameAudio(view::queueEvent);
            GameRenderer renderer = new GameRenderer(folder.getPath(), new File(work, "data").getPath(), false, audio,
                                                     new GameRenderer.Listener() {
                @Override public void onGameFailed(String message) { failure[0] = message; }
                @Override public void onQuitRequested() {}
            });
            renderer.onSurfaceChanged(null, WIDTH, HEIGHT);
            check(renderer.isRunning(), "the game starts while its sounds load");
            long end = System.nanoTime() + 20_000_000_000L;
            while (renderer.isRunning() && System.nanoTime() < end) {
                view.runQueuedEvents();
                renderer.drawFrame(FRAME);
                Thread.sleep(1);
            }
            check(failure[0] != null && failure[0].contains(broken), "the error names " + broken + ": " + failure[0]);
            renderer.destroy();
            audio.release();
        }
    }

    void end() {
        mRenderer.destroy();
        mAudio.release();
    }

    void backAtTheTitleFinishes() throws InterruptedException {
        // The title shows once every sound has loaded, which the effect player reports from its own thread.
        stepUntil(() -> playing("/audio/bgm/bgm_title.mp3"), 20, "the title music playing");
        step(60);
        key(KeyEvent.KEYCODE_BACK, 0);
        mView.runQueuedEvents();
        mRenderer.drawFrame(FRAME);
        check(mActivity.isFinishing(), "Back at the title finishes the activity");
        check(!mRenderer.isRunning(), "the game stopped with it");
        end();
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: JvmGameTest ASSETS_FOLDER WORK_FOLDER");
            System.exit(2);
        }
        String assets = args[0];
        File work = new File(args[1]);
        long start = System.nanoTime();
        try {
            RecordingServices services = new RecordingServices();
            MainActivity.setServices(services);
            badFoldersComeBackAsErrors(work);
            JvmGameTest play = new JvmGameTest(assets, new File(work, "data"));
            play.playTheTutorialStage(services, newestVersion(assets));
            play.end();
            effectsStopPauseAndResume(assets);
            brokenSoundsComeBackAsErrors(assets, work);
            new JvmGameTest(assets, new File(work, "data")).backAtTheTitleFinishes();
        } catch (Failure e) {
            System.err.println("jvm test: FAILED: " + e.getMessage());
            File settings = new File(work, "data/UserDefault.txt");
            if (settings.isFile())
                System.err.println("the game's settings store then:\n" + Files.readString(settings.toPath()));
            System.exit(1);
        }
        System.out.printf("jvm test: %d checks passed in %.1f s%n", checks, (System.nanoTime() - start) / 1e9);
    }
}
