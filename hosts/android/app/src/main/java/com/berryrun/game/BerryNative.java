package com.berryrun.game;

/**
 * The native library's entry points, registered by its JNI_OnLoad. Apart from nativeInit
 * and nativeGlContextAttrs (called on the UI thread before the GL thread starts), every
 * call is made on the GL thread, the game's main thread.
 */
final class BerryNative {
    private BerryNative() {}

    /** Once per activity: where the assets were unpacked, the writable folder, the CA bundle. */
    static native void nativeInit(Object activity, String assetRoot, String writableDir,
                                  String caFile);

    /** Bits of red, green, blue, alpha, depth and stencil the game asks of its surface. */
    static native int[] nativeGlContextAttrs();

    static native void nativeSurfaceCreated();

    static native void nativeSurfaceChanged(int width, int height);

    /**
     * Steps the game, once per display refresh: 1 when a new frame is to be drawn (ask the
     * surface to render), 0 when the surface keeps what it shows, -1 once the game has ended.
     */
    static native int nativeStep();

    /** Draws the frame the steps kept; the surface's render callback. */
    static native void nativeDrawFrame();

    /** kind: 0 down, 1 move, 2 up, 3 cancel; x and y in surface pixels, y down. */
    static native void nativeTouch(int kind, int pointerId, float x, float y);

    static native void nativeBackKey(boolean pressed);

    static native void nativePause();

    static native void nativeResume();
}
