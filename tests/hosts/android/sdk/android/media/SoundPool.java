package android.media;

public class SoundPool {
    private SoundPool() { throw new RuntimeException("Stub!"); }

    public int load(String path, int priority) { throw new RuntimeException("Stub!"); }

    public final int play(int soundID, float leftVolume, float rightVolume, int priority,
                          int loop, float rate) { throw new RuntimeException("Stub!"); }

    public final void stop(int streamID) { throw new RuntimeException("Stub!"); }

    public void setOnLoadCompleteListener(OnLoadCompleteListener listener) {
        throw new RuntimeException("Stub!");
    }

    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    public static class Builder {
        public Builder() { throw new RuntimeException("Stub!"); }

        public Builder setMaxStreams(int maxStreams) throws IllegalArgumentException {
            throw new RuntimeException("Stub!");
        }

        public Builder setAudioAttributes(AudioAttributes attributes)
                throws IllegalArgumentException { throw new RuntimeException("Stub!"); }

        public SoundPool build() { throw new RuntimeException("Stub!"); }
    }
}
