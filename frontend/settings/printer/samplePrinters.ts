// Paired printers as the desktop host reports them, for the panel's tests.

export const A = { id: "/dev/rfcomm0", name: "RPP02N", connection: "Bluetooth" };
export const B = { id: "/dev/rfcomm1", name: "MTP-II", connection: "Bluetooth" };
/** A printer chosen earlier that is no longer paired. */
export const GONE = { id: "/dev/rfcomm7", name: "Printer lama", connection: "Bluetooth" };
