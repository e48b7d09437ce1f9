package android.content.pm;

public class PackageInfo {
    @Deprecated
    public int versionCode;
    public long lastUpdateTime;

    public PackageInfo() { throw new RuntimeException("Stub!"); }

    public long getLongVersionCode() { throw new RuntimeException("Stub!"); }
}
