package com.berryrun.game;

import android.util.Log;

/**
 * Where an ad SDK plugs in. None is bundled with the game, so every method only logs the
 * request: replace the bodies with the SDK's calls (they all run on the UI thread).
 */
final class AdService {
    private static final String TAG = "berryrun.ads";

    private AdService() {}

    /** Request 1: the ad-unit identifier of the banner. */
    static void setBannerUnit(String unitId) {
        Log.i(TAG, "banner unit " + unitId);
    }

    /** Request 2: the ad-unit identifier of the full-screen ad. */
    static void setFullScreenUnit(String unitId) {
        Log.i(TAG, "full-screen unit " + unitId);
    }

    /** Request 3: a full-screen ad. */
    static void showFullScreenAd() {
        Log.i(TAG, "show full-screen ad");
    }

    /** Request 4: the banner, shown until request 5. */
    static void showBanner() {
        Log.i(TAG, "show banner");
    }

    /** Request 5. */
    static void hideBanner() {
        Log.i(TAG, "hide banner");
    }

    /** Request 6: a full-screen ad of the second kind (at launch, on exit, between levels). */
    static void showStartAd() {
        Log.i(TAG, "show start ad");
    }
}
