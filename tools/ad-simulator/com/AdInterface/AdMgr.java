// Desktop ad simulator: stands in for the phone's ad manager so that the game's native bridge runs end to
// end on a desktop. A rewarded video "plays" for a while and is answered from a thread of its own;
// interstitials and banners get no answer. Settings, read once, from system properties or else from
// ad-simulator.properties beside the jar:
//   videoDelayMs    (1500) how long a rewarded video takes before its answer
//   videoState      (1)    the state answered: 1 reward earned, 0 not
//   insertFrequency (2)    the value of "getInsertFrequency"
// Each request is reported on standard error.
package com.AdInterface;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Properties;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

public final class AdMgr {
    private static final Properties settings = loadSettings();
    private static final long videoDelayMs = setting("videoDelayMs", 1500);
    private static final int videoState = (int) setting("videoState", 1);
    private static final int insertFrequency = (int) setting("insertFrequency", 2);
    private static final ScheduledExecutorService answers = Executors.newSingleThreadScheduledExecutor(r -> {
        Thread t = new Thread(r, "ad-simulator");
        t.setDaemon(true);  // never keeps the game's process alive
        return t;
    });
    private static volatile IAdSdkAdListener listener;

    private AdMgr() {}

    public static void SetAdListener(IAdSdkAdListener adListener) { listener = adListener; }

    public static void PlayAd(AdType type, String extra) {
        if (type != AdType.RewardVideoAD) {
            report("showing " + type.name() + " (no answer)");
            return;
        }
        report("playing a rewarded video for " + videoDelayMs + " ms, then answering " + videoState);
        answers.schedule(() -> {
            IAdSdkAdListener target = listener;
            if (target != null) target.JavaCallBack(type.name(), videoState);
        }, videoDelayMs, TimeUnit.MILLISECONDS);
    }

    public static int GetFiled(String name) {
        return "getInsertFrequency".equals(name) ? insertFrequency : 0;
    }

    private static void report(String what) { System.err.println("ad-simulator: " + what); }

    private static Properties loadSettings() {
        Properties p = new Properties();
        try {
            File jar = new File(AdMgr.class.getProtectionDomain().getCodeSource().getLocation().toURI());
            File file = new File(jar.isDirectory() ? jar : jar.getParentFile(), "ad-simulator.properties");
            if (file.isFile()) {
                try (InputStream in = new FileInputStream(file)) {
                    p.load(in);
                }
            }
        } catch (IOException | java.net.URISyntaxException | SecurityException e) {
            report("settings file not read: " + e);
        }
        return p;
    }

    private static long setting(String name, long fallback) {
        String text = System.getProperty("adSimulator." + name, settings.getProperty(name));
        if (text == null) return fallback;
        try {
            return Long.parseLong(text.trim());
        } catch (NumberFormatException e) {
            report("setting " + name + " is not a number: " + text);
            return fallback;
        }
    }
}
