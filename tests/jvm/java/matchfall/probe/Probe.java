// Test fixture: plain static members for the tests of the native bridge itself.
package matchfall.probe;

public final class Probe {
    private Probe() {}

    public static int twice(int value) { return 2 * value; }

    public static void raise(String message) { throw new IllegalStateException(message); }

    // Live Java threads of that name.
    public static int threadsNamed(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals(name)) ++n;
        return n;
    }
}
