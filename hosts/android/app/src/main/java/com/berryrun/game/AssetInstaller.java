package com.berryrun.game;

import android.content.Context;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.os.Build;
import android.util.Log;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

/**
 * The engine reads its assets as plain files, so the APK's "res" folder is unpacked once per
 * installed version into a private folder, which becomes the engine's asset root. The marker
 * file is written last: an unpacking cut short is done again at the next start.
 */
final class AssetInstaller {
    private static final String TAG = "berryrun";
    private static final String MARKER = "unpacked.version";

    private AssetInstaller() {}

    /** The folder that holds "res/", unpacked for this version of the app. */
    static File install(Context context) {
        File root = new File(context.getNoBackupFilesDir(), "assets");
        File marker = new File(root, MARKER);
        String version = installedVersion(context);
        try {
            if (marker.isFile()
                    && new String(Files.readAllBytes(marker.toPath()), StandardCharsets.UTF_8)
                               .equals(version)) {
                return root;
            }
            deleteTree(root);
            copyTree(context.getAssets(), "res", new File(root, "res"));
            try (OutputStream out = new FileOutputStream(marker)) {
                out.write(version.getBytes(StandardCharsets.UTF_8));
            }
        } catch (IOException e) {
            Log.e(TAG, "cannot unpack the assets: " + e);
        }
        return root;
    }

    @SuppressWarnings("deprecation") // versionCode is the way below Android 9
    private static String installedVersion(Context context) {
        try {
            PackageInfo info = context.getPackageManager()
                    .getPackageInfo(context.getPackageName(), 0);
            long code = Build.VERSION.SDK_INT >= 28 ? info.getLongVersionCode() : info.versionCode;
            return code + "/" + info.lastUpdateTime;
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }

    private static void copyTree(AssetManager assets, String path, File target)
            throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            copyFile(assets, path, target);
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) {
            throw new IOException("cannot make " + target);
        }
        for (String child : children) {
            copyTree(assets, path + "/" + child, new File(target, child));
        }
    }

    private static void copyFile(AssetManager assets, String path, File target)
            throws IOException {
        byte[] buffer = new byte[64 * 1024];
        try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
            for (int n; (n = in.read(buffer)) > 0; ) {
                out.write(buffer, 0, n);
            }
        }
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) {
                deleteTree(child);
            }
        }
        if (file.exists() && !file.delete()) {
            Log.w(TAG, "cannot delete " + file);
        }
    }
}
