// Stand-in of the SDK's main analytics object: records every call and answers the text queries.
package com.moxel.analytics;

import android.app.Activity;
import android.content.Context;
import com.snackboard.standin.Recorder;

public final class Analytics {
    private static final Analytics INSTANCE = new Analytics();

    public static Analytics instance() { return INSTANCE; }

    public void initThinkingData(Context context, String appId) { Recorder.add("initThinkingData", context, appId); }
    public void logThinkingDataEvent(String eventName, String json) { Recorder.add("logThinkingDataEvent", eventName, json); }
    public void logThinkingDataTimeEvent(String eventName) { Recorder.add("logThinkingDataTimeEvent", eventName); }
    public void setThinkingDataUserProperty(String json) { Recorder.add("setThinkingDataUserProperty", json); }
    public void setThinkingDataUserOnce(String json) { Recorder.add("setThinkingDataUserOnce", json); }
    public void setThinkingDataUserAdd(String json) { Recorder.add("setThinkingDataUserAdd", json); }
    public void deleteThinkingDataUser() { Recorder.add("deleteThinkingDataUser"); }
    public void setThinkingDataUserSuperProperty(String json) { Recorder.add("setThinkingDataUserSuperProperty", json); }
    public void unSetThinkingDataUserSuperProperty(String name) { Recorder.add("unSetThinkingDataUserSuperProperty", name); }
    public void setThinkingDataVisitorID(String id) { Recorder.add("setThinkingDataVisitorID", id); }
    public void setThinkingDataUserID(String id) { Recorder.add("setThinkingDataUserID", id); }
    public void setThinkingDataLogout() { Recorder.add("setThinkingDataLogout"); }
    public String getThinkingDataDistinctId() { Recorder.add("getThinkingDataDistinctId"); return "distinct-1"; }
    public void logAdjustEvent(String token) { Recorder.add("logAdjustEvent", token); }
    public void logAdjustRevenueEvent(String token, double prices, String currency) {
        Recorder.add("logAdjustRevenueEvent", token, prices, currency);
    }
    public void uploadAdjustUserDataToServer(String objectName, String funcName) {
        Recorder.add("uploadAdjustUserDataToServer", objectName, funcName);
    }
    public void setAdjustNetwork(String att) { Recorder.add("setAdjustNetwork", att); }
    public void initReyun(Activity activity, String appKey, String channelId) {
        Recorder.add("initReyun", activity, appKey, channelId);
    }
    public String getRenYunId() { Recorder.add("getRenYunId"); return "reyun-2"; }
    public void setTrackingEvent(String token) { Recorder.add("setTrackingEvent", token); }
    public void setReYunEvent(String eventName, String revenue) { Recorder.add("setReYunEvent", eventName, revenue); }
    public void logReYunRevenue(String transactionId, String payType, String currency, double price) {
        Recorder.add("logReYunRevenue", transactionId, payType, currency, price);
    }
    public void logReYunRegister(String account) { Recorder.add("logReYunRegister", account); }
    public void logBWAction(String eventName) { Recorder.add("logBWAction", eventName); }
    public String getAndroidOAID(Context context) { Recorder.add("getAndroidOAID", context); return "oaid-3"; }
    public String getAndroidIMEI(Context context) { Recorder.add("getAndroidIMEI", context); return "imei-4"; }
    public String getAndroidId(Context context) { Recorder.add("getAndroidId", context); return "android-5"; }
}
