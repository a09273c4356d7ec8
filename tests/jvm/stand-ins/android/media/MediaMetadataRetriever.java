package android.media;

import java.io.File;
import java.io.IOException;

// Stand-in: the length of a file is told as if it were MP3 at 96 kbit/s, the rate of the packaged effects.
public class MediaMetadataRetriever {
    public static final int METADATA_KEY_DURATION = 9;

    private File mFile;

    public void setDataSource(String path) {
        if (!new File(path).isFile()) throw new IllegalArgumentException(path + ": no such file");
        mFile = new File(path);
    }

    public String extractMetadata(int keyCode) {
        if (keyCode != METADATA_KEY_DURATION || mFile == null) return null;
        return Long.toString(mFile.length() * 8 / 96);
    }

    public void release() throws IOException {}
}
