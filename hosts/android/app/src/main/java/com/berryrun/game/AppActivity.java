package com.berryrun.game;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.Handler;
import android.os.Looper;
import android.util.Log;
import android.view.KeyEvent;
import android.view.View;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import android.view.WindowManager;
import android.window.OnBackInvokedDispatcher;

import java.io.File;
import java.util.regex.Pattern;

/**
 * The host activity: unpacks the assets, starts the native game on a GL surface and carries
 * out the game's requests (ads, store pages). Its class path is the build setting
 * BERRY_HOST_CLASS; the game finds goAppStore and androidPlatfrom here by name and signature.
 */
public class AppActivity extends Activity {
    private static final String TAG = "berryrun";
    // A package id as the stores know it: dot-separated Java identifiers.
    private static final Pattern PACKAGE_ID =
            Pattern.compile("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+");
    private static final Handler ui = new Handler(Looper.getMainLooper());

    // The activity on screen, for the requests that arrive through the static methods.
    private static AppActivity current;
    // The game ended itself (exit dialog): the process goes with the activity, since the
    // game starts over only in a fresh process.
    private static boolean ended;

    private GameSurfaceView surface;

    static {
        System.loadLibrary("berryrun");
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        File assetRoot = AssetInstaller.install(this);
        String caFile = TrustStore.export(this);
        BerryNative.nativeInit(this, assetRoot.getAbsolutePath(),
                getFilesDir().getAbsolutePath(), caFile);
        surface = new GameSurfaceView(this, BerryNative.nativeGlContextAttrs());
        setContentView(surface);
        if (Build.VERSION.SDK_INT >= 33) {
            getOnBackInvokedDispatcher().registerOnBackInvokedCallback(
                    OnBackInvokedDispatcher.PRIORITY_DEFAULT, () -> {
                        surface.queueBackKey(true);
                        surface.queueBackKey(false);
                    });
        }
    }

    @Override
    protected void onResume() {
        super.onResume();
        // Queued before the GL thread runs again, so no frame is stepped before the hook.
        surface.queueEvent(BerryNative::nativeResume);
        surface.onResume();
        hideSystemBars();
    }

    @Override
    protected void onPause() {
        surface.queueEvent(BerryNative::nativePause);
        surface.onPause();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        super.onDestroy();
        if (current == this) {
            current = null;
        }
        if (ended) {
            System.exit(0);
        }
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) {
            hideSystemBars();
        }
    }

    // Before Android 13 the back button arrives as a key; from 13 on through the callback.
    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            if (event.getRepeatCount() == 0) {
                surface.queueBackKey(true);
            }
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            surface.queueBackKey(false);
            return true;
        }
        return super.onKeyUp(keyCode, event);
    }

    /** The game has ended: called on the UI thread by the surface. */
    void finishGame() {
        ended = true;
        finishAndRemoveTask();
    }

    @SuppressWarnings("deprecation") // the flags are the way below Android 11
    private void hideSystemBars() {
        if (Build.VERSION.SDK_INT >= 30) {
            WindowInsetsController controller = getWindow().getInsetsController();
            if (controller != null) {
                controller.hide(WindowInsets.Type.systemBars());
                controller.setSystemBarsBehavior(
                        WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
            }
        } else {
            getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_FULLSCREEN
                    | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                    | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN
                    | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION);
        }
    }

    // --- requests of the game, called on the GL thread -------------------------------------

    /** Codes 1 and 2 hand over the ad-unit identifiers; 8 opens the store page of a package. */
    public static void goAppStore(int code, String text) {
        ui.post(() -> {
            switch (code) {
                case 1: AdService.setBannerUnit(text); break;
                case 2: AdService.setFullScreenUnit(text); break;
                case 8: openStorePage(text); break;
                default: Log.w(TAG, "goAppStore: unknown request " + code); break;
            }
        });
    }

    /** Codes 3 to 6 are ads; 9 opens this game's own store page, to rate it. */
    public static void androidPlatfrom(int code) {
        ui.post(() -> {
            switch (code) {
                case 3: AdService.showFullScreenAd(); break;
                case 4: AdService.showBanner(); break;
                case 5: AdService.hideBanner(); break;
                case 6: AdService.showStartAd(); break;
                case 9:
                    if (current != null) {
                        openStorePage(current.getPackageName());
                    }
                    break;
                default: Log.w(TAG, "androidPlatfrom: unknown request " + code); break;
            }
        });
    }

    // The package id comes from the downloaded promotion list: only a well-formed id is
    // put into the store address, and as an encoded parameter.
    private static void openStorePage(String packageId) {
        if (current == null || packageId == null || !PACKAGE_ID.matcher(packageId).matches()) {
            Log.w(TAG, "store page: not a package id: " + packageId);
            return;
        }
        Uri page = new Uri.Builder().scheme("market").authority("details")
                .appendQueryParameter("id", packageId).build();
        try {
            current.startActivity(new Intent(Intent.ACTION_VIEW, page));
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "store page: no app store on this device");
        }
    }
}
