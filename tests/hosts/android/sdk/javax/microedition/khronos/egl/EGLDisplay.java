package javax.microedition.khronos.egl;

public abstract class EGLDisplay {
    public EGLDisplay() { throw new RuntimeException("Stub!"); }
}
