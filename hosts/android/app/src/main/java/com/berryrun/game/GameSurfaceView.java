package com.berryrun.game;

import android.annotation.SuppressLint;
import android.opengl.GLSurfaceView;
import android.view.Choreographer;
import android.view.MotionEvent;

import java.util.concurrent.atomic.AtomicBoolean;

import javax.microedition.khronos.egl.EGL10;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.egl.EGLDisplay;
import javax.microedition.khronos.opengles.GL10;

/**
 * The game's GL surface. Its render thread is the game's main thread: touches and keys
 * arrive on the UI thread and are queued onto it, and each display refresh steps the game
 * there. It renders only when asked: a step that made a frame showing something new asks,
 * so a screen where nothing moves is neither drawn nor swapped.
 */
@SuppressLint("ViewConstructor")
final class GameSurfaceView extends GLSurfaceView {
    private final AppActivity activity;
    // A step waits on the render thread; one at a time, however slow that thread is.
    private final AtomicBoolean stepQueued = new AtomicBoolean(false);
    private boolean refreshing;
    private final Runnable step = new Runnable() {
        @Override
        public void run() {
            stepQueued.set(false);
            final int result = BerryNative.nativeStep();
            if (result > 0) {
                requestRender();
            } else if (result < 0) {
                activity.runOnUiThread(activity::finishGame);
            }
        }
    };
    private final Choreographer.FrameCallback refresh = new Choreographer.FrameCallback() {
        @Override
        public void doFrame(long frameTimeNanos) {
            if (!refreshing) {
                return;
            }
            if (stepQueued.compareAndSet(false, true)) {
                queueEvent(step);
            }
            Choreographer.getInstance().postFrameCallback(this);
        }
    };

    private static final int EGL_OPENGL_ES2_BIT = 4;
    private static final int DOWN = 0;
    private static final int MOVE = 1;
    private static final int UP = 2;
    private static final int CANCEL = 3;

    GameSurfaceView(AppActivity activity, int[] attrs) {
        super(activity);
        this.activity = activity;
        setEGLContextClientVersion(2);
        setEGLConfigChooser(new ConfigChooser(attrs));
        // Keeps the textures across a pause where the device allows it; where it does not,
        // the renderer makes them again in the new context.
        setPreserveEGLContextOnPause(true);
        setRenderer(new Renderer() {
            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                BerryNative.nativeSurfaceCreated();
            }

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                BerryNative.nativeSurfaceChanged(width, height);
            }

            @Override
            public void onDrawFrame(GL10 unused) {
                BerryNative.nativeDrawFrame();
            }
        });
        setRenderMode(RENDERMODE_WHEN_DIRTY);
    }

    @Override
    public void onResume() {
        super.onResume();
        refreshing = true;
        Choreographer.getInstance().postFrameCallback(refresh);
    }

    @Override
    public void onPause() {
        refreshing = false;
        Choreographer.getInstance().removeFrameCallback(refresh);
        super.onPause();
    }

    void queueBackKey(boolean pressed) {
        queueEvent(() -> BerryNative.nativeBackKey(pressed));
    }

    @SuppressLint("ClickableViewAccessibility")
    @Override
    public boolean onTouchEvent(MotionEvent event) {
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                queueTouch(DOWN, event, event.getActionIndex());
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                queueTouch(UP, event, event.getActionIndex());
                break;
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < event.getPointerCount(); ++i) {
                    queueTouch(MOVE, event, i);
                }
                break;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < event.getPointerCount(); ++i) {
                    queueTouch(CANCEL, event, i);
                }
                break;
            default:
                return false;
        }
        return true;
    }

    // The event is recycled after this call: its values are copied now.
    private void queueTouch(int kind, MotionEvent event, int index) {
        final int id = event.getPointerId(index);
        final float x = event.getX(index);
        final float y = event.getY(index);
        queueEvent(() -> BerryNative.nativeTouch(kind, id, x, y));
    }

    /** The game's colour, depth and stencil bits where the device has them, less where not. */
    private static final class ConfigChooser implements EGLConfigChooser {
        private final int[] wanted;

        ConfigChooser(int[] attrs) {
            wanted = attrs;
        }

        @Override
        public EGLConfig chooseConfig(EGL10 egl, EGLDisplay display) {
            EGLConfig config = choose(egl, display, wanted[0], wanted[1], wanted[2], wanted[3],
                    wanted[4], wanted[5]);
            if (config == null) {
                config = choose(egl, display, 8, 8, 8, 0, 16, 0);
            }
            if (config == null) {
                config = choose(egl, display, 5, 6, 5, 0, 0, 0);
            }
            if (config == null) {
                throw new IllegalStateException("no OpenGL ES 2 surface on this device");
            }
            return config;
        }

        private static EGLConfig choose(EGL10 egl, EGLDisplay display, int red, int green,
                                        int blue, int alpha, int depth, int stencil) {
            int[] attributes = {
                EGL10.EGL_RED_SIZE, red, EGL10.EGL_GREEN_SIZE, green,
                EGL10.EGL_BLUE_SIZE, blue, EGL10.EGL_ALPHA_SIZE, alpha,
                EGL10.EGL_DEPTH_SIZE, depth, EGL10.EGL_STENCIL_SIZE, stencil,
                EGL10.EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL10.EGL_NONE
            };
            int[] count = new int[1];
            EGLConfig[] configs = new EGLConfig[1];
            if (!egl.eglChooseConfig(display, attributes, configs, 1, count) || count[0] == 0) {
                return null;
            }
            return configs[0];
        }
    }
}
