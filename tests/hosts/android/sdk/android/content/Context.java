package android.content;

import android.content.pm.PackageManager;
import android.content.res.AssetManager;

import java.io.File;

public abstract class Context {
    public Context() { throw new RuntimeException("Stub!"); }

    public abstract AssetManager getAssets();

    public abstract PackageManager getPackageManager();

    public abstract String getPackageName();

    public abstract File getFilesDir();

    public abstract File getNoBackupFilesDir();

    public abstract void startActivity(Intent intent);
}
