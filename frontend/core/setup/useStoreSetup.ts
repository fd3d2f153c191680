import { useRef, useState } from "react";
import {
  addOrganizationMember,
  createOrganization,
  uploadOrganizationLogo,
  type OrganizationRecord,
} from "../api/organizations";
import { useOrganization } from "../organization/OrganizationProvider";
import { useAuth } from "../session/AuthProvider";
import { logoProblem, looksLikeEmail } from "./setupRules";
import type { SetupStepKey } from "./setupSteps";
import { useLogoChoice } from "./useLogoChoice";

const MESSAGES = {
  nameMissing: "Isi nama toko untuk melanjutkan.",
  noSession: "Sesi Anda tidak tersedia. Silakan masuk kembali.",
  logoNotUploaded:
    "Toko sudah dibuat, tetapi logo belum berhasil diunggah. Anda bisa menambahkannya di Pengaturan nanti.",
  createdRetry: "Toko sudah dibuat. Coba lanjutkan tanpa membuat toko baru.",
  notCreated: "Toko belum berhasil dibuat. Periksa koneksi Anda dan coba lagi.",
  badEmail: "Masukkan alamat email anggota yang valid, atau lanjutkan tanpa anggota.",
  memberAddedNotOpened:
    "Anggota sudah ditambahkan, tetapi ruang kerja belum dapat dibuka. Coba buka toko lagi.",
  notFinished:
    "Penyiapan belum selesai. Periksa koneksi, lalu coba lagi. Anda juga dapat melanjutkan tanpa menambahkan anggota.",
};

/**
 * The setup's state and its two actions. The created store and the added member are kept for
 * the life of the screen, so a retry never creates a second store or adds the member twice.
 */
export function useStoreSetup(onFinished: () => void) {
  const { user, refreshSession } = useAuth();
  const { setCurrentOrganization } = useOrganization();
  const [step, setStep] = useState<SetupStepKey>("welcome");
  const [name, setName] = useState("");
  const [description, setDescription] = useState("");
  const [nameInvalid, setNameInvalid] = useState(false);
  const [store, setStore] = useState<OrganizationRecord | null>(null);
  const [memberEmail, setMemberEmail] = useState("");
  const [memberAdded, setMemberAdded] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const logo = useLogoChoice();
  const nameRef = useRef<HTMLInputElement>(null);
  // Refs see a second click before React has re-rendered with the first one's state.
  const busyRef = useRef(false);
  const storeRef = useRef<OrganizationRecord | null>(null);
  const memberAddedRef = useRef(false);

  const begin = () => {
    busyRef.current = true;
    setBusy(true);
    setError(null);
  };
  const end = () => {
    busyRef.current = false;
    setBusy(false);
  };

  const chooseLogo = (file: File) => {
    const problem = logoProblem(file);
    if (problem) {
      setError(problem);
      return;
    }
    setError(null);
    logo.choose(file);
  };

  const submitDetails = async () => {
    if (busyRef.current) return;
    const trimmedName = name.trim();
    if (!trimmedName) {
      setNameInvalid(true);
      nameRef.current?.focus();
      return;
    }
    if (!user?.id) {
      setError(MESSAGES.noSession);
      return;
    }
    begin();
    try {
      if (!storeRef.current) {
        const trimmedDescription = description.trim();
        const created = await createOrganization({
          name: trimmedName,
          ...(trimmedDescription ? { metadata: trimmedDescription } : {}),
        });
        storeRef.current = created;
        setStore(created);
        if (logo.file) {
          await uploadOrganizationLogo(created.id, logo.file).catch(() =>
            setNotice(MESSAGES.logoNotUploaded),
          );
        }
      }
      setStep("team");
    } catch {
      setError(storeRef.current ? MESSAGES.createdRetry : MESSAGES.notCreated);
    } finally {
      end();
    }
  };

  const finish = async (withMember: boolean) => {
    const created = storeRef.current;
    if (busyRef.current || !created) return;
    const email = memberEmail.trim();
    const addMember = withMember && email !== "" && !memberAddedRef.current;
    if (addMember && !looksLikeEmail(email)) {
      setError(MESSAGES.badEmail);
      return;
    }
    begin();
    try {
      if (addMember) {
        await addOrganizationMember(created.id, { email, role: "user" });
        memberAddedRef.current = true;
        setMemberAdded(true);
      }
      await setCurrentOrganization({
        id: created.id,
        name: created.name,
        slug: created.slug,
        logo: created.logo ?? "",
        metadata: null,
        createdAt: created.createdAt,
      });
      await refreshSession();
      onFinished();
    } catch {
      setError(memberAddedRef.current ? MESSAGES.memberAddedNotOpened : MESSAGES.notFinished);
    } finally {
      end();
    }
  };

  return {
    step,
    goTo: (next: SetupStepKey) => {
      setError(null);
      setStep(next);
    },
    name,
    setName: (value: string) => {
      setName(value);
      if (value.trim()) setNameInvalid(false);
    },
    nameInvalid,
    nameRef,
    description,
    setDescription,
    logoPreview: logo.preview,
    chooseLogo,
    clearLogo: () => logo.choose(null),
    store,
    memberEmail,
    setMemberEmail,
    memberAdded,
    busy,
    error,
    notice,
    submitDetails,
    finish,
  };
}
