// Stand-in of the SDK's second analytics object: records every call.
package com.moxel.analytics.thinking;

import android.content.Context;
import com.snackboard.standin.Recorder;

public final class ThinkingManager {
    private static final ThinkingManager INSTANCE = new ThinkingManager();

    public static ThinkingManager instance() { return INSTANCE; }

    public void initThinkingData(Context context, String appName, String appId, String url) {
        Recorder.add("initThinkingData", context, appName, appId, url);
    }
    public void logLaunchEventWithType(String type, String reason, String args) {
        Recorder.add("logLaunchEventWithType", type, reason, args);
    }
    public void logPageViewBeginEventWithPage(String page, String args) {
        Recorder.add("logPageViewBeginEventWithPage", page, args);
    }
    public void logPageViewEndEventWithPage(String page, String args) {
        Recorder.add("logPageViewEndEventWithPage", page, args);
    }
    public void logClickEventWithPage(String page, String container, String action, String args) {
        Recorder.add("logClickEventWithPage", page, container, action, args);
    }
    public void logShowEventWithPage(String page, String container, String action, String args) {
        Recorder.add("logShowEventWithPage", page, container, action, args);
    }
    public void logTaskEventWithPage(String page, String container, String action, boolean status, String args) {
        Recorder.add("logTaskEventWithPage", page, container, action, status, args);
    }
    public void logTaskEventWithPageAds(String page, String container, String action, boolean status, String args) {
        Recorder.add("logTaskEventWithPageAds", page, container, action, status, args);
    }
    public void setUserProperty(String userProperty, boolean once) { Recorder.add("setUserProperty", userProperty, once); }
    public void addUserProperty(String userProperty) { Recorder.add("addUserProperty", userProperty); }
    public void updateUserProperty() { Recorder.add("updateUserProperty"); }
    public void resetSession() { Recorder.add("resetSession"); }
    public void IncreaseRewardShowCount() { Recorder.add("IncreaseRewardShowCount"); }
    public void increaseInterstitialShowCount() { Recorder.add("increaseInterstitialShowCount"); }
    public void IncreaseNativeShowCount() { Recorder.add("IncreaseNativeShowCount"); }
    public void IncreaseBannerShowCount() { Recorder.add("IncreaseBannerShowCount"); }
    public void IncreaseSplashShowCount() { Recorder.add("IncreaseSplashShowCount"); }
    public void updateTrackerNetwork(String network, String campaign, String adGroup, String creative) {
        Recorder.add("updateTrackerNetwork", network, campaign, adGroup, creative);
    }
    public String getDistinctId() { Recorder.add("getDistinctId"); return "device-6"; }
}
