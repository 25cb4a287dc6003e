// The Java half of the native bridge's proxies: an object implementing a Java interface whose own
// methods are answered by C++ code. Object's methods keep their identity meaning; a method of any other
// type is refused, so that native code is reachable only through the interface it implements.
package com.matchfall.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

final class NativeInvocationHandler implements InvocationHandler {
    private final long target;
    private final Class<?> implemented;

    private NativeInvocationHandler(long target, Class<?> implemented) {
        this.target = target;
        this.implemented = implemented;
    }

    static Object create(long target, Class<?> implemented) {
        return Proxy.newProxyInstance(implemented.getClassLoader(), new Class<?>[] {implemented},
                new NativeInvocationHandler(target, implemented));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals": return proxy == args[0];
                case "hashCode": return System.identityHashCode(proxy);
                default: return implemented.getName() + "@native";
            }
        }
        if (method.getDeclaringClass() != implemented)
            throw new UnsupportedOperationException("not a method of " + implemented.getName() + ": " + method);
        invokeNative(target, method.getName(), args == null ? new Object[0] : args);
        return null;
    }

    private static native void invokeNative(long target, String method, Object[] args);
}
