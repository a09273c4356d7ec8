package android.content;

import android.content.res.AssetManager;
import java.io.File;

public class Context {
    public AssetManager getAssets() { return new AssetManager(); }
    public File getFilesDir() { return new File(System.getProperty("java.io.tmpdir")); }
}
