// Test fixture: an ad manager that records every call the game makes and answers as a test scripts it:
// inside PlayAd, later from a thread of its own, from many threads at once, with any state, or raises.
package com.AdInterface;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.List;

public final class AdMgr {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> answerers = new ArrayList<>();
    private static volatile IAdSdkAdListener listener;
    private static int registrations = 0;  // over the whole run: reset keeps it
    // What PlayAd does: "none", "inside" (answers before returning), "thread" (a new thread answers),
    // "raise" (throws, after answering when answerState is set for "inside").
    private static volatile String playMode = "none";
    private static volatile int answerState = 1;
    private static volatile boolean raiseAfterAnswer = false;
    private static volatile boolean raiseFromGetFiled = false;
    private static volatile int fieldValue = 0;

    private AdMgr() {}

    // The calls made by the game, one line each, oldest first.
    public static synchronized String calls() { return String.join("\n", calls); }

    private static synchronized void record(String call) { calls.add(call); }

    public static synchronized void reset() {
        calls.clear();
        playMode = "none";
        answerState = 1;
        raiseAfterAnswer = false;
        raiseFromGetFiled = false;
        fieldValue = 0;
    }

    public static void script(String mode, int state, boolean raiseAfter) {
        playMode = mode;
        answerState = state;
        raiseAfterAnswer = raiseAfter;
    }

    public static void scriptGetFiled(int value, boolean raise) {
        fieldValue = value;
        raiseFromGetFiled = raise;
    }

    // --- the manager's call surface ---

    public static synchronized int registrations() { return registrations; }

    public static void SetAdListener(IAdSdkAdListener adListener) {
        synchronized (AdMgr.class) { ++registrations; }
        listener = adListener;
    }

    public static void PlayAd(AdType type, String extra) {
        record("PlayAd " + type.name() + " '" + extra + "'" + (listener == null ? " before any listener" : ""));
        switch (playMode) {
            case "inside":
                listener.JavaCallBack(type.name(), answerState);
                break;
            case "thread":
                answerOnThread(type.name(), answerState);
                break;
            case "raise":
                throw new IllegalStateException("no ad network for " + type.name());
            default:
                break;
        }
        if (raiseAfterAnswer) throw new IllegalStateException("PlayAd failed after answering " + type.name());
    }

    public static int GetFiled(String name) {
        record("GetFiled " + name);
        if (raiseFromGetFiled) throw new IllegalArgumentException("no value " + name);
        return fieldValue;
    }

    // --- answers the test asks for ---

    // From the calling thread (the test's main thread, through the bridge).
    public static void answer(String type, int state) { listener.JavaCallBack(type, state); }

    public static void answerOnThread(String type, int state) {
        Thread t = new Thread(() -> listener.JavaCallBack(type, state), "fixture-answer");
        t.setDaemon(true);
        synchronized (answerers) { answerers.add(t); }
        t.start();
    }

    // threads threads each send count answers with states thread * 100000 + i, i = 0 .. count - 1, all
    // released at once.
    public static void stress(String type, int threads, int count) {
        java.util.concurrent.CountDownLatch go = new java.util.concurrent.CountDownLatch(1);
        for (int t = 0; t < threads; ++t) {
            final int base = t * 100000;
            Thread thread = new Thread(() -> {
                try { go.await(); } catch (InterruptedException e) { return; }
                for (int i = 0; i < count; ++i) listener.JavaCallBack(type, base + i);
            }, "fixture-stress-" + t);
            thread.setDaemon(true);
            synchronized (answerers) { answerers.add(thread); }
            thread.start();
        }
        go.countDown();
    }

    // Waits for every answering thread started so far.
    public static void joinAnswerers() throws InterruptedException {
        List<Thread> started;
        synchronized (answerers) {
            started = new ArrayList<>(answerers);
            answerers.clear();
        }
        for (Thread t : started) t.join();
    }

    // A callback of the game that is not the listener's interface method, such as a one-argument
    // JavaCallBack(String) a manager could try on an object it was handed.
    public interface ControllerCallBack {
        void JavaCallBack(String adType);
    }

    // Tries every way a manager has to reach the game with JavaCallBack(String): the listener's own
    // class, and its proxy handler given a method of another interface. Each refusal is recorded.
    public static void reachControllerByName(String adType) {
        try {
            Method m = listener.getClass().getMethod("JavaCallBack", String.class);
            m.invoke(listener, adType);
            record("reached by reflection");
        } catch (ReflectiveOperationException | RuntimeException e) {
            record("refused reflection " + e.getClass().getSimpleName());
        }
        try {
            InvocationHandler handler = Proxy.getInvocationHandler(listener);
            handler.invoke(listener, ControllerCallBack.class.getMethod("JavaCallBack", String.class), new Object[] {adType});
            record("reached through the handler");
        } catch (Throwable e) {
            record("refused handler " + e.getClass().getSimpleName());
        }
    }
}
