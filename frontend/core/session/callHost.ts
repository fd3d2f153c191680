import { isNativeHost } from "../environment/isNativeHost";
import { invoke } from "../native";

const HOST_CALL_LIMIT_MS = 2500;

/**
 * Calls a host command without ever failing: outside the host, on a refusal or after the time
 * limit the answer is undefined. Used where the host's help is welcome but not required.
 */
export async function callHost<T = unknown>(
  command: string,
  args?: object,
  limitMs = HOST_CALL_LIMIT_MS,
): Promise<T | undefined> {
  if (!isNativeHost()) return undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<undefined>((resolve) => {
    timer = setTimeout(() => resolve(undefined), limitMs);
  });
  try {
    return await Promise.race([invoke<T>(command, args).catch(() => undefined), limit]);
  } finally {
    clearTimeout(timer);
  }
}
