import { describe, expect, it } from "vitest";
import { orderPorts, serialPortRecord, writeToSerialPort, type SerialPortLike } from "./webSerial";

function port(info: ReturnType<SerialPortLike["getInfo"]>): SerialPortLike {
  return {
    getInfo: () => info,
    open: () => Promise.resolve(),
    close: () => Promise.resolve(),
    writable: null,
  };
}

describe("Web Serial ports", () => {
  it.each([
    [
      { usbVendorId: 0x0416, usbProductId: 0x5011 },
      1,
      "web-serial:1046:20497:1",
      "Printer thermal 0416:5011",
    ],
    [{ usbVendorId: 0x0416 }, 0, "web-serial:1046:0:0", "Printer thermal 0416:----"],
    [{}, 2, "web-serial:0:0:2", "Printer struk 3"],
  ])("names %j at position %s", (info, position, id, name) => {
    expect(serialPortRecord(port(info), position)).toEqual({ id, name, connection: "Serial" });
  });

  it("lists the open port first, a chosen one last, and never headsets", () => {
    const granted = port({ usbVendorId: 1 });
    const headset = port({ bluetoothServiceClassId: "0000111E-0000-1000-8000-00805F9B34FB" });
    const printer = port({ bluetoothServiceClassId: "00001101-0000-1000-8000-00805f9b34fb" });
    const open = port({});
    expect(orderPorts([granted, headset], printer, open)).toEqual([open, granted, printer]);
    expect(orderPorts([], headset, null)).toEqual([]);
  });

  it("writes in chunks of 128 bytes and releases the writer", async () => {
    const chunks: number[] = [];
    const stream = new WritableStream<Uint8Array>({
      write: (chunk) => void chunks.push(chunk.length),
    });
    await writeToSerialPort(stream, new Uint8Array(300));
    expect(chunks).toEqual([128, 128, 44]);
    expect(stream.locked).toBe(false);
  });
});
