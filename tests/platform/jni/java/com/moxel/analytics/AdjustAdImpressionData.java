// Stand-in of the SDK's impression-data hook of the attribution client.
package com.moxel.analytics;

import com.snackboard.standin.Recorder;

public final class AdjustAdImpressionData {
    public static void updateAdImpressionData() { Recorder.add("updateAdImpressionData"); }
}
