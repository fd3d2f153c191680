// Makes the page look like it runs inside the desktop host, the way the host's injected
// script does, and undoes it again.

interface MarkedWindow {
  __TAVELO_NATIVE__?: boolean;
}

export function enterDesktopHost(): void {
  (window as unknown as MarkedWindow).__TAVELO_NATIVE__ = true;
}

export function leaveDesktopHost(): void {
  delete (window as unknown as MarkedWindow).__TAVELO_NATIVE__;
}
