import type { Page } from "playwright-core";
import { expect } from "vitest";

// Walking a screen by keyboard alone, and telling whether the focused control shows it has
// the focus. A focus mark counts when it stands out from what surrounds it by at least 3:1
// (the contrast asked of non-text marks): an outline, a ring (a box shadow with a spread), or
// for a text field its border. Tailwind's `outline-none` leaves a transparent 2px outline, so
// an outline's mere presence proves nothing.

export interface FocusedControl {
  /** The control's accessible label, its label element's text, or its own text. */
  name: string;
  /** Whether its focus mark is visible. */
  shown: boolean;
  /** The styles read, for a failure message. */
  styles: string;
}

/** The control that has the keyboard focus, or null when the page itself has it. */
export function focusedControl(page: Page): Promise<FocusedControl | null> {
  return page.evaluate(async () => {
    const element = document.activeElement as HTMLElement | null;
    if (!element || element === document.body) return null;
    // Colours fade in over a transition: read them once it has run.
    await Promise.all(element.getAnimations().map((animation) => animation.finished));

    type Rgba = [number, number, number, number];
    const parse = (text: string): Rgba | null => {
      const numbers = /rgba?\(([^)]+)\)/
        .exec(text)?.[1]
        ?.split(/[\s,/]+/)
        .filter(Boolean);
      if (!numbers || numbers.length < 3) return null;
      const [r, g, b, a = "1"] = numbers;
      return [Number(r), Number(g), Number(b), Number(a)];
    };
    const over = (top: Rgba, below: Rgba): Rgba => {
      const a = top[3];
      return [0, 1, 2].map((i) => (top[i] ?? 0) * a + (below[i] ?? 0) * (1 - a)).concat(1) as Rgba;
    };
    const luminance = ([r, g, b]: Rgba) => {
      const channel = (value: number) => {
        const c = value / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      };
      return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const contrast = (one: Rgba, two: Rgba) => {
      const [light = 0, dark = 0] = [luminance(one), luminance(two)].sort((x, y) => y - x);
      return (light + 0.05) / (dark + 0.05);
    };
    /** The colour painted behind `from`: its backgrounds stacked up to the first opaque one. */
    const backdrop = (from: Element | null): Rgba => {
      const layers: Rgba[] = [];
      for (let node = from; node; node = node.parentElement) {
        const colour = parse(getComputedStyle(node).backgroundColor);
        if (!colour || colour[3] === 0) continue;
        layers.push(colour);
        if (colour[3] === 1) break;
      }
      return layers.reduceRight<Rgba>((below, top) => over(top, below), [255, 255, 255, 1]);
    };
    const stands = (colour: Rgba | null, behind: Rgba) =>
      colour !== null && colour[3] > 0 && contrast(over(colour, behind), behind) >= 3;

    const style = getComputedStyle(element);
    const around = backdrop(element.parentElement);
    const inside = backdrop(element);

    const outline =
      style.outlineStyle === "auto" ||
      (style.outlineStyle !== "none" &&
        parseFloat(style.outlineWidth) >= 1 &&
        stands(parse(style.outlineColor), around));

    const ring = (style.boxShadow === "none" ? [] : style.boxShadow.split(/,(?![^(]*\))/)).some(
      (layer) => {
        const lengths = layer
          .replace(/rgba?\([^)]*\)/, "")
          .trim()
          .split(/\s+/)
          .filter((part) => part.endsWith("px"))
          .map(parseFloat);
        const spread = lengths[3] ?? 0;
        return spread >= 1 && stands(parse(layer), layer.includes("inset") ? inside : around);
      },
    );

    const textField =
      element instanceof HTMLInputElement ||
      element instanceof HTMLTextAreaElement ||
      element.getAttribute("role") === "combobox";
    const border =
      textField &&
      parseFloat(style.borderTopWidth) >= 1 &&
      stands(parse(style.borderTopColor), around);

    return {
      name: (
        element.getAttribute("aria-label") ??
        (element as HTMLInputElement).labels?.[0]?.innerText ??
        element.innerText ??
        ""
      ).trim(),
      shown: outline || ring || border,
      styles: `outline ${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}; shadow ${style.boxShadow}; border ${style.borderTopColor}`,
    };
  });
}

/** Fails unless a control has the focus and shows it. */
export async function expectVisibleFocus(page: Page): Promise<FocusedControl> {
  const focused = await focusedControl(page);
  expect(focused, "no control has the focus").not.toBeNull();
  const control = focused as FocusedControl;
  expect(control.shown, `focus on "${control.name}" is not visible (${control.styles})`).toBe(true);
  return control;
}

/**
 * Presses `key` (Tab by default) until the focused control's name matches and checks that its
 * focus shows; fails when the control is not reached within `limit` presses.
 */
export async function pressUntil(
  page: Page,
  name: RegExp,
  { key = "Tab", limit = 80 }: { key?: string; limit?: number } = {},
): Promise<void> {
  for (let press = 0; press < limit; press += 1) {
    await page.keyboard.press(key);
    const focused = await focusedControl(page);
    if (focused && name.test(focused.name)) {
      await expectVisibleFocus(page);
      return;
    }
  }
  throw new Error(`${name} was not reached by keyboard (${key})`);
}

/** Presses Tab until the named control has the focus, which must show. */
export function tabTo(page: Page, name: RegExp, limit = 80): Promise<void> {
  return pressUntil(page, name, { limit });
}

/**
 * Every stop of one round of Tab presses, in order, from where the page starts (call it on a
 * page just opened) until the focus leaves the page (or `limit` presses).
 */
export async function tabRound(page: Page, limit = 150): Promise<FocusedControl[]> {
  const stops: FocusedControl[] = [];
  for (let press = 0; press < limit; press += 1) {
    await page.keyboard.press("Tab");
    const focused = await focusedControl(page);
    if (!focused) break;
    stops.push(focused);
  }
  return stops;
}
