// Stand-in of the SDK's advertising object: records every call; init answers from its own thread.
package com.moxel.ads;

import android.app.Activity;
import com.snackboard.engine.GamePlayer;
import com.snackboard.standin.Recorder;

public final class AdsManager {
    private static final AdsManager INSTANCE = new AdsManager();
    private static Thread sender;

    public static AdsManager instance() { return INSTANCE; }

    // Waits until the answers of the last initAds have been sent.
    public static void awaitSender() throws InterruptedException {
        if (sender != null) sender.join();
    }

    public String getRealCountry() { Recorder.add("getRealCountry"); return "CN"; }

    public void initAds(Activity activity) {
        Recorder.add("initAds", activity);
        sender = new Thread(() -> {
            GamePlayer.sendMessage("AdsManager", "Callback", "INIT_SUCCEED");
            GamePlayer.sendMessage("AdsManager", "ImpressionCallback", "收入 \uD83D\uDE00");
        });
        sender.start();
    }

    public boolean getGDPRStatus() { Recorder.add("getGDPRStatus"); return true; }
    public void loadSplash(Activity activity, boolean isTop) { Recorder.add("loadSplash", activity, isTop); }
    public void showSplash(Activity activity) { Recorder.add("showSplash", activity); }
    public void showBanner(Activity activity, boolean isTop) { Recorder.add("showBanner", activity, isTop); }
    public void hideBanner() { Recorder.add("hideBanner"); }
    public boolean hasInterstitial(Activity activity) { Recorder.add("hasInterstitial", activity); return true; }
    public void showInterstitial(Activity activity, String scenes) { Recorder.add("showInterstitial", activity, scenes); }
    public boolean hasIntersPage(Activity activity) { Recorder.add("hasIntersPage", activity); return false; }
    public void showIntersPage(Activity activity, String scenes) { Recorder.add("showIntersPage", activity, scenes); }
    public boolean hasRewardVideo(Activity activity) { Recorder.add("hasRewardVideo", activity); return true; }
    public void showRewardVideo(Activity activity, String scenes) { Recorder.add("showRewardVideo", activity, scenes); }
    public void agreeGDPR(boolean isAuthorization) { Recorder.add("agreeGDPR", isAuthorization); }
    public void agreeCOPPA(boolean state) { Recorder.add("agreeCOPPA", state); }
    public void loadInterstitialAd(Activity activity) { Recorder.add("loadInterstitialAd", activity); }
    public void loadRewardedAd(Activity activity) { Recorder.add("loadRewardedAd", activity); }
    public void loadNativeAd(Activity activity, double weight, double height) {
        Recorder.add("loadNativeAd", activity, weight, height);
    }
    public boolean hasNative() { Recorder.add("hasNative"); return true; }
    public void showNativeAd(Activity activity, double x, double y) { Recorder.add("showNativeAd", activity, x, y); }
    public void hideNative() { Recorder.add("hideNative"); }
    public void setAdSoundEnable(boolean isEnable) { Recorder.add("setAdSoundEnable", isEnable); }
    public void setChannel(String channel) { Recorder.add("setChannel", channel); }
    public void setSubChannel(String channel) { Recorder.add("setSubChannel", channel); }
    public void showOpenOrInstallAppDialog() { Recorder.add("showOpenOrInstallAppDialog"); }
    public void showAppDialog(boolean isShow) { Recorder.add("showAppDialog", isShow); }
    public boolean isValidUser() { Recorder.add("isValidUser"); return false; }
}
