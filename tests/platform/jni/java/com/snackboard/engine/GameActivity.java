// The game's activity as the front end would declare it: a subclass, as every real activity is.
package com.snackboard.engine;

import android.app.Activity;

public class GameActivity extends Activity {}
