// The game reads its packaged assets as files, so the APK's assets (the package folder of the build) are
// copied once into the app's files folder. A new package (its list of data versions differs) replaces the
// copy; the player's data lives in a folder of its own and is never touched.
package jp.vornk.quimbelpuzzle;

import android.content.Context;
import android.content.res.AssetManager;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

final class AssetUnpacker {
    // The file every package holds, which says which package it is.
    static final String MARK = "init/version.txt";

    private AssetUnpacker() {}

    // The folder holding the unpacked assets, unpacked now when missing or out of date.
    static File unpack(Context context) throws IOException {
        AssetManager assets = context.getAssets();
        File target = new File(context.getFilesDir(), "assets");
        String packaged = read(assets.open(MARK));
        File mark = new File(target, MARK);
        if (mark.isFile() && packaged.equals(new String(Files.readAllBytes(mark.toPath()), StandardCharsets.UTF_8)))
            return target;
        File fresh = new File(context.getFilesDir(), "assets.new");
        delete(fresh);
        copyTree(assets, "", fresh);
        delete(target);
        if (!fresh.renameTo(target)) throw new IOException("cannot rename " + fresh + " to " + target);
        return target;
    }

    private static void copyTree(AssetManager assets, String path, File to) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            // A file (an empty folder lists nothing too, and is not needed).
            to.getParentFile().mkdirs();
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(to)) {
                byte[] buffer = new byte[1 << 16];
                for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
            }
            return;
        }
        for (String child : children) copyTree(assets, path.isEmpty() ? child : path + "/" + child, new File(to, child));
    }

    private static String read(InputStream in) throws IOException {
        try (InputStream input = in; ByteArrayOutputStream out = new ByteArrayOutputStream()) {
            byte[] buffer = new byte[4096];
            for (int n; (n = input.read(buffer)) > 0;) out.write(buffer, 0, n);
            return out.toString("UTF-8");
        }
    }

    private static void delete(File file) {
        File[] children = file.listFiles();
        if (children != null) for (File child : children) delete(child);
        file.delete();
    }
}
