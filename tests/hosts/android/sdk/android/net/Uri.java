package android.net;

public abstract class Uri {
    private Uri() { throw new RuntimeException("Stub!"); }

    public static final class Builder {
        public Builder() { throw new RuntimeException("Stub!"); }

        public Builder scheme(String scheme) { throw new RuntimeException("Stub!"); }

        public Builder authority(String authority) { throw new RuntimeException("Stub!"); }

        public Builder appendQueryParameter(String key, String value) {
            throw new RuntimeException("Stub!");
        }

        public Uri build() { throw new RuntimeException("Stub!"); }
    }
}
